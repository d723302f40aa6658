// The Directory Tree dialog driven through its widgets: search, Okay, Enter
// and double click, Quit, Rebld and the drive list; and the Copy/Move
// dialog's Tree button.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <cstdlib>
#include <filesystem>

#include "filemgr/copy_move_dialog.h"
#include "filemgr/qt_file_op_dialogs.h"
#include "filemgr/tree_dialog.h"
#include "frame/window_features.h"
#include "frame/settings.h"
#include "platform/qt_dialog_runner.h"
#include "support/qt_dialog_driver.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

// Turns a std::string path into the QString form that the tree's rows and fields hold, so expected
// rows can be built from root_.
QString Text(const std::string& s) { return QString::fromStdString(s); }

// Collects the display text of every top-level row of the tree's model, in order. The leading
// spaces show depth: two per level below the root, as the expected rows show.
QStringList Rows(TreeDialog& d) {
  QStringList rows;
  for (int i = 0; i < d.tree()->model()->rowCount(); ++i)
    rows << d.tree()->model()->index(i, 0).data().toString();
  return rows;
}

// The real file dialogs, but for a tree that answers `choice`.
struct TreeAnswering : QtFileOpDialogs {
  using QtFileOpDialogs::QtFileOpDialogs;
  // The path that chooseFromTree returns on every call, whatever window or start directory it is
  // given. It is set before the Copy/Move dialog is driven.
  std::string choice;
  std::string chooseFromTree(WindowId, const std::string&) override { return choice; }
};

}  // namespace

// Before each test, init builds a fresh sandbox holding the tree c/OS2/DLL, c/TOOLS and
// c/tools/dll. The dialog is driven from a callback registered with DriveDialogs, which records
// rows and texts into locals that are checked once RunDialog has returned.
class TreeDialogTest : public QObject {
  Q_OBJECT

  std::unique_ptr<test::Sandbox> box_;
  // The canonical sandbox path plus "/c". It is canonical so that rows showing full paths compare
  // equal to strings built from it, even when the temporary directory is reached through a
  // symbolic link.
  std::string root_;
  test::ScriptedDesktop desktop_;
  // Reset to defaults in init, so a setting one test changes, such as smallFont, does not carry
  // into the next test.
  Settings settings_;

  // Runs the dialog on the tree of `root_` opened at `startAt`, driven by
  // `drive` once the tree is read; its result.
  int run(TreeDialog& dialog, std::function<void(TreeDialog&)> drive,
          const std::string& startAt = {}) {
    // The driver waits until the dialog's walk of the directory tree has ended before calling
    // drive, so the rows and the current line the callback reads are complete.
    test::DriveDialogs<TreeDialog>([drive = std::move(drive)](TreeDialog& d) {
      QTRY_VERIFY(!d.walking());
      drive(d);
    });
    // The lambda given to RunDialog starts reading root_ at startAt. The value returned is
    // RunDialog's, which the tests compare with QDialog::Accepted or Rejected.
    return RunDialog(dialog, [&] { dialog.showTreeOf(root_, startAt); });
  }

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    root_ = fs::canonical(box_->dir.path()).string() + "/c";
    // These give six rows: the root, OS2, OS2/DLL, TOOLS, tools and tools/dll. TOOLS and tools
    // differ only in case, and the search and sort tests count on both.
    for (const char* dir : {"OS2/DLL", "TOOLS", "tools/dll"}) fs::create_directories(root_ + "/" + dir);
    settings_ = Settings();
  }
  void cleanup() {
    // Stops the driver this test registered before the sandbox is removed, so a leftover callback
    // cannot act on the next test's dialog.
    test::StopDrivingDialogs();
    box_.reset();
  }

  void searchSelectsTheFirstLineAndOkayReturnsItsPath() {
    // Even with smallFont set, the search field is expected to be bold and capped at 1023
    // characters.
    settings_.smallFont = 1;
    TreeDialog dialog(desktop_, nullptr, settings_, {root_});
    QStringList rows;
    QString found;
    const int result = run(dialog, [&](TreeDialog& d) {
      rows = Rows(d);
      QCOMPARE(d.windowTitle(), QStringLiteral("Directory Tree"));
      QCOMPARE(d.focusWidget(), static_cast<QWidget*>(d.tree()));
      QVERIFY(d.searchField()->font().bold());
      QCOMPARE(d.searchField()->maxLength(), 1023);
      // Typing "dll" moves the current line to a matching row. The regular expression below takes
      // the first row whose indented text ends in dll, ignoring case. Traced: rows[1] "  …/OS2"
      // does not match, while rows[2] "    …/OS2/DLL" does, so found must be the OS2/DLL line.
      QTest::keyClicks(d.searchField(), "dll");
      found = d.tree()->currentIndex().data().toString();
      d.okayButton()->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[0], Text(root_));
    QVERIFY(rows.contains(Text("    " + root_ + "/OS2/DLL")));
    QCOMPARE(found, rows[rows.indexOf(QRegularExpression("^ +.*dll$",
                                                         QRegularExpression::CaseInsensitiveOption))]);
    // The selection is the row's path without its indent.
    QCOMPARE(Text(dialog.selection()), found.trimmed());
  }

  void enterAndDoubleClickAreOkayQuitChoosesNothing() {
    TreeDialog enter(desktop_, nullptr, settings_, {root_});
    QCOMPARE(run(enter,
                 [&](TreeDialog& d) {
                   // Row 1 is the first directory under the root. Return on the tree is expected
                   // to accept, as Okay does.
                   d.tree()->setCurrentIndex(d.tree()->model()->index(1, 0));
                   QTest::keyClick(d.tree(), Qt::Key_Return);
                 }),
             int(QDialog::Accepted));
    QVERIFY(!enter.selection().empty());
    QVERIFY(enter.selection().starts_with(root_ + "/"));

    TreeDialog twice(desktop_, nullptr, settings_, {root_});
    QCOMPARE(run(twice,
                 [&](TreeDialog& d) {
                   const QModelIndex index = d.tree()->model()->index(2, 0);
                   const QPoint at = d.tree()->visualRect(index).center();
                   // The single click makes row 2 current, then the double click on the same point
                   // accepts it.
                   QTest::mouseClick(d.tree()->viewport(), Qt::LeftButton, {}, at);
                   QTest::mouseDClick(d.tree()->viewport(), Qt::LeftButton, {}, at);
                 }),
             int(QDialog::Accepted));
    QCOMPARE(Text(twice.selection()), Rows(twice)[2].trimmed());

    TreeDialog quit(desktop_, nullptr, settings_, {root_});
    QCOMPARE(run(quit,
                 [&](TreeDialog& d) {
                   d.tree()->setCurrentIndex(d.tree()->model()->index(1, 0));
                   // Quit rejects even with a line current.
                   d.quitButton()->click();
                 }),
             int(QDialog::Rejected));

    // Okay with nothing selected hands back nothing.
    TreeDialog none(desktop_, nullptr, settings_, {root_});
    QCOMPARE(run(none, [&](TreeDialog& d) { d.okayButton()->click(); }), int(QDialog::Accepted));
    QVERIFY(none.selection().empty());
  }

  void rebuildReadsTheDiskAndADriveShowsItsOwnTree() {
    const std::string other = fs::canonical(box_->dir.path()).string() + "/d";
    fs::create_directories(other + "/only-here");
    // The dialog knows only `other` as a drive. run then opens root_, which joins the drive list
    // and is the drive shown.
    TreeDialog dialog(desktop_, nullptr, settings_, {other});
    QStringList before, after, ofOther;
    QString driveShown, found;
    run(dialog, [&](TreeDialog& d) {
      driveShown = d.drives()->currentText();
      before = Rows(d);
      // The search text is set before NEW exists. The match found after Rebld therefore shows that
      // a rebuild runs the search again over the new rows.
      d.searchField()->setText(QStringLiteral("new"));
      // Made while the dialog is open, so only a fresh read of the disk can show it.
      fs::create_directories(root_ + "/NEW");
      d.rebuildButton()->click();
      QTRY_VERIFY(!d.walking());
      after = Rows(d);
      found = d.tree()->currentIndex().data().toString();
      // Index 0 is `other`, the drive given at construction. Its tree has just the root and
      // only-here.
      emit d.drives()->activated(0);
      QTRY_VERIFY(!d.walking());
      ofOther = Rows(d);
      d.quitButton()->click();
    });
    // The drive of the tree is added to the drives offered and shown.
    QCOMPARE(dialog.drives()->count(), 2);
    QCOMPARE(driveShown, Text(root_));
    // One more row: NEW, one level below the root.
    QCOMPARE(after.size(), before.size() + 1);
    QVERIFY(after.contains(Text("  " + root_ + "/NEW")));
    QCOMPARE(found, Text("  " + root_ + "/NEW"));  // the search looks again
    QCOMPARE(ofOther, (QStringList{Text(other), Text("  " + other + "/only-here")}));
  }

  // Siblings in the order of the lists; the line of the directory the tree
  // was opened at is selected, so Okay keeps it.
  void opensSortedAtTheStartDirectory() {
    TreeDialog dialog(desktop_, nullptr, settings_, {root_});
    QStringList rows;
    QString current;
    const int result = run(
        dialog,
        [&](TreeDialog& d) {
          rows = Rows(d);
          current = d.tree()->currentIndex().data().toString();
          d.okayButton()->click();
        },
        root_ + "/tools/dll");
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(rows, (QStringList{Text(root_), Text("  " + root_ + "/OS2"),
                                Text("    " + root_ + "/OS2/DLL"), Text("  " + root_ + "/TOOLS"),
                                Text("  " + root_ + "/tools"), Text("    " + root_ + "/tools/dll")}));
    QCOMPARE(current, rows.last());
    QCOMPARE(Text(dialog.selection()), Text(root_ + "/tools/dll"));
  }

  // A tree of 50,000 directories is read on a thread: the dialog's event
  // loop runs meanwhile (a timer fires, the progress shows), and Cancel ends
  // the walk with the part read, which is said to be incomplete.
  void cancelEndsALongWalkWhileTheDialogRuns() {
    // In memory where there is room: removing 50,000 directories from a disk
    // with discard takes minutes.
    std::string shm = "/dev/shm/qxtest.XXXXXX";
    // mkdtemp fills in the XXXXXX in place. If it fails, the big tree goes under root_ and leaves
    // with the sandbox.
    const bool inMemory = mkdtemp(shm.data()) != nullptr;
    const std::string big = (inMemory ? shm : root_) + "/big";
    // Only the copy in /dev/shm needs removing here. The guard also runs when a failing check
    // returns from the test early.
    const auto removeBig = qScopeGuard([&] {
      if (inMemory) fs::remove_all(shm);
    });
    std::vector<std::string> paths = {big};
    fs::create_directories(big);
    // Directory k goes inside paths[(k-1)/8], so each directory gets eight children in breadth
    // order. k=1..8 land in big, and k=9 gives (9-1)/8=1, so d9..d16 land in d1. Levels of 8, 64,
    // 512, 4096 and 32768 hold 37448 directories, and the remaining 12552 form a sixth level.
    for (std::size_t k = 1; k <= 50000; ++k) {
      paths.push_back(paths[(k - 1) / 8] + "/d" + std::to_string(k));
      fs::create_directory(paths.back());
    }
    TreeDialog dialog(desktop_, nullptr, settings_, {big});
    int ticks = 0;
    QTimer ticker;
    // Ticks that rise while the dialog is still walking show that the event loop runs during the
    // walk.
    ticker.setInterval(5);
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();
    bool walkedWhileTicking = false;
    QString progress, stopped;
    QStringList rows;
    test::DriveDialogs<TreeDialog>([&](TreeDialog& d) {
      const int before = ticks;
      // Waits until the walk has ended or the timer has fired at least once. walkedWhileTicking
      // records which of the two happened, and only the second passes.
      QTRY_VERIFY(!d.walking() || ticks > before);
      walkedWhileTicking = d.walking();
      progress = d.status()->text();
      d.cancelButton()->click();
      // Lets the walking thread stop before the status and the rows are read.
      QTRY_VERIFY(!d.walking());
      stopped = d.status()->text();
      rows = Rows(d);
      d.quitButton()->click();
    });
    RunDialog(dialog, [&] { dialog.showTreeOf(big); });
    QVERIFY(walkedWhileTicking);
    QVERIFY2(progress.startsWith(Text("Reading " + big + ": ")), qPrintable(progress));
    QVERIFY2(stopped.startsWith(QStringLiteral("Stopped after")), qPrintable(stopped));
    // Fewer rows than the 50,001 directories (big plus the 50,000 below it) means the walk stopped
    // early, and the part read still starts at big.
    QVERIFY(rows.size() < 50001);
    QCOMPARE(rows.first(), Text(big));
  }

  void copyMoveTreeButtonGoesWhereTheTreeChose() {
    WindowFeatures features(desktop_);
    TreeAnswering dialogs(desktop_, settings_);
    // The dialogs given to SelectPath are TreeAnswering's, so the Copy/Move dialog's Tree button
    // gets `choice` without a tree being shown.
    FileOpDoors doors{desktop_, dialogs, features, settings_, nullptr};
    OperationRequest request;
    request.currentDirectory = root_;
    dialogs.choice = root_ + "/TOOLS";
    QString afterTree;
    // Only the path field after Tree is checked, so the driver cancels at once.
    test::DriveDialogs<CopyMoveDialog>([&](CopyMoveDialog& d) {
      d.treeButton()->click();
      afterTree = d.pathField()->text();
      d.cancelButton()->click();
    });
    std::string path = root_;
    // SelectPath is expected to show a CopyMoveDialog, which the driver above handles.
    SelectPath(doors, 0, path, false, request);
    QCOMPARE(afterTree, Text(root_ + "/TOOLS"));
  }
};

}  // namespace qx

QTEST_MAIN(qx::TreeDialogTest)
#include "tree_dialog_uitest.moc"
