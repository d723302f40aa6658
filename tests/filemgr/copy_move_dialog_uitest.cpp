// The Copy/Move dialog driven through its widgets (rename into a directory,
// the select-path mode), and the progress window's Cancel.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "filemgr/copy_move_dialog.h"
#include "filemgr/file_commands.h"
#include "filemgr/progress_dialog.h"
#include "filemgr/qt_file_op_dialogs.h"
#include "frame/window_features.h"
#include "frame/settings.h"
#include "support/qt_dialog_driver.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

// A desktop that, at its second message pump, presses Cancel in the progress
// window that is open then and notes what the window showed. Its pumps run
// the waiting events, as the real desktop's do.
struct CancellingDesktop : test::ScriptedDesktop {
  // The texts are saved at the moment of the click, because the window is gone by the time the
  // test checks them.
  QString shownName, shownCounts;
  bool pumpMessages() override {
    QCoreApplication::processEvents();
    // Only the second pump acts, and every pump returns false.
    if (++pumps != 2) return false;
    // Every visible progress window among the top-level widgets is read and cancelled.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* progress = qobject_cast<ProgressDialog*>(w); progress && progress->isVisible()) {
        shownName = progress->nameLabel()->text();
        shownCounts = progress->countsLabel()->text();
        progress->cancelButton()->click();
      }
    return false;
  }
};

// The real dialogs over a given desktop.
struct QtDoors {
  // Members are built in declaration order, so settings already exists when dialogs is handed a
  // reference to it, and doors comes last, after everything it refers to.
  explicit QtDoors(Desktop& desktop)
      : features(desktop),
        dialogs(desktop, settings),
        doors{desktop, dialogs, features, settings, nullptr} {}
  WindowFeatures features;
  Settings settings;
  QtFileOpDialogs dialogs;
  FileOpDoors doors;
};

}  // namespace

class CopyMoveDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test slot, so a dialog driver left from one test cannot act on the next test's
  // dialogs.
  void cleanup() { test::StopDrivingDialogs(); }

  void renameIntoASubdirectory() {
    test::Sandbox box;
    // The canonical path is used so that it matches the text the dialog shows in its path field.
    const std::string root = fs::canonical(box.dir.path()).string() + "/w";
    box.dir.write("w/a.txt", "a");
    fs::create_directories(root + "/sub");
    test::ScriptedDesktop desktop;
    QtDoors qt(desktop);
    OperationRequest request;
    request.currentDirectory = root;
    request.filename = "a.txt";
    request.drives = {"/"};

    QStringList listed;
    QString title, pathBefore, pathAfter;
    // The lambda runs on the dialog while it is open; values are copied into locals and compared
    // once RenameFile has returned.
    test::DriveDialogs<CopyMoveDialog>([&](CopyMoveDialog& d) {
      title = d.windowTitle();
      QCOMPARE(d.sourceLabel()->text(), QStringLiteral("a.txt"));
      QCOMPARE(d.targetName()->text(), QStringLiteral("a.txt"));
      QVERIFY(d.pathField()->isReadOnly());
      pathBefore = d.pathField()->text();
      // The list is read before "sub" is entered, so it shows the starting directory's entries.
      for (int i = 0; i < d.directories()->count(); ++i) listed << d.directories()->item(i)->text();
      d.targetName()->setText(QStringLiteral("b.txt"));
      // Enter on a directory enters it and leaves the dialog open.
      d.directories()->setFocus();
      d.directories()->setCurrentRow(int(listed.indexOf(QStringLiteral("sub"))));
      QTest::keyClick(d.directories(), Qt::Key_Return);
      QVERIFY(d.isVisible());
      pathAfter = d.pathField()->text();
      d.okayButton()->click();
    });
    // With the target name "b.txt" and the dialog moved into "sub", the rename moves a.txt to
    // sub/b.txt.
    const OperationOutcome out = RenameFile(qt.doors, 0, request);
    QCOMPARE(title, QStringLiteral("QX: Move File"));
    QCOMPARE(listed, (QStringList{"..", "sub"}));
    QCOMPARE(pathBefore, QString::fromStdString(root));
    QCOMPARE(pathAfter, QString::fromStdString(root + "/sub"));
    QVERIFY(out.rescanFiles);
    QVERIFY(!fs::exists(root + "/a.txt"));
    QCOMPARE(QString::fromStdString(test::ReadFile(root + "/sub/b.txt")), QStringLiteral("a"));
  }

  void selectPathRefusesAnExistingPath() {
    test::Sandbox box;
    const std::string root = fs::canonical(box.dir.path()).string() + "/w";
    fs::create_directories(root + "/there");
    test::ScriptedDesktop desktop;
    QtDoors qt(desktop);
    OperationRequest request;
    request.currentDirectory = root;

    // In select-path mode there is no target-name field, the path field can be edited, and focus
    // starts in the directory list.
    test::DriveDialogs<CopyMoveDialog>([&](CopyMoveDialog& d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("QX: Select Path"));
      QVERIFY(!d.targetName());
      QVERIFY(!d.pathField()->isReadOnly());
      QCOMPARE(d.focusWidget(), d.directories());
      // Okay on a path that exists shows a message and keeps the dialog open; the second Okay, on
      // "new", closes it.
      d.pathField()->setText(QStringLiteral("there"));
      d.okayButton()->click();
      QVERIFY(d.isVisible());
      d.pathField()->setText(QStringLiteral("new"));
      d.okayButton()->click();
    });
    std::string path = root;
    QVERIFY(SelectPath(qt.doors, 0, path, true, request));
    QCOMPARE(QString::fromStdString(path), QString::fromStdString(root + "/new"));
    QCOMPARE(desktop.boxes.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(desktop.boxes[0].text),
             QStringLiteral("Pathname \"there\" exists."));

    // Cancel makes SelectPath return false.
    test::DriveDialogs<CopyMoveDialog>([](CopyMoveDialog& d) { d.cancelButton()->click(); });
    QVERIFY(!SelectPath(qt.doors, 0, path, true, request));
  }

  void progressCancelStopsBeforeTheNextFile() {
    test::Sandbox box;
    for (const char* name : {"1", "2", "3", "4"}) box.dir.write(name, name);
    CancellingDesktop desktop;
    QtDoors qt(desktop);
    // Delete confirmation is turned off, so no question comes before the progress window.
    qt.settings.confirmDelete = false;
    OperationRequest request;
    request.currentDirectory = box.dir.str();
    // Four one-byte files; the cancel on the second pump lands after "1" is deleted, which the
    // shown counts "1 of 4 bytes, 1 of 4 files" confirm.
    request.marked = {"1", "2", "3", "4"};
    const OperationOutcome out = DeleteMarked(qt.doors, 0, request);
    QCOMPARE(out.unlisted, std::vector<std::string>{"1"});
    QCOMPARE(desktop.shownName, QStringLiteral("1"));
    QCOMPARE(desktop.shownCounts, QStringLiteral("1 of 4 bytes, 1 of 4 files"));
    QVERIFY(fs::exists(box.dir.path() / "2"));
    // Once cancelled, the progress window no longer exists as a top-level widget.
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<ProgressDialog*>(w));
  }
};

}  // namespace qx

// Creates the application and runs every private slot in turn, with cleanup after each one.
QTEST_MAIN(qx::CopyMoveDialogTest)
#include "copy_move_dialog_uitest.moc"
