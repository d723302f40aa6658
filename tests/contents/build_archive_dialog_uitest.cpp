// Build Archive driven through its widgets: browsing (also through the
// directory tree) and queueing, the lists "+All" acts on, Build with the
// archiver's progress window, and its Cancel.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "archiver/archiver_file.h"
#include "archiver/archivers.h"
#include "archiver/shipped_archivers.h"
#include "contents/archiver_progress_window.h"
#include "contents/build_archive_dialog.h"
#include "filemgr/file_op_fixtures.h"
#include "frame/frame_state.h"
#include "support/launch_windows_double.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

using namespace qx;
namespace fs = std::filesystem;

namespace {

// Gathers every row's text in row order, so a test can compare a list's whole contents at once,
// including order and duplicates.
QStringList Texts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

// Same as Texts but keeps only selected rows, which shows what "+All", "-All" and ">Add>" left
// selected.
QStringList Selected(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i)
    if (list.item(i)->isSelected()) texts << list.item(i)->text();
  return texts;
}

}  // namespace

// Each slot runs on its own sandbox made by init and dropped by cleanup, so archives and files
// built by one test never reach the next.
class BuildArchiveDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    test::UseShippedArchivers(*box_);
    // Loading reports into desktop_, which is replaced below, so boxes from loading never count
    // against a test's own box checks.
    QCOMPARE(LoadArchivers(TheArchivers().arcTypes, desktop_), 0);
    // The source tree holds three files and one subdirectory, so the mask and the Dirs list both
    // have something to filter and enter.
    for (const char* name : {"src/a.txt", "src/b.txt", "src/c.log", "src/sub/d.txt"})
      box_->dir.write(name, name);
    src_ = (box_->dir.path() / "src").string();
    desktop_ = test::ScriptedDesktop();
  }
  void cleanup() {
    box_.reset();
    // Settings live on the shared frame; resetting them keeps showFileInfo at its default, which
    // the Cancel test asserts is on.
    TheFrame().settings = Settings();
  }

  void queueFromTwoDirectoriesAndBuild() {
    // With information lines off, rows hold bare names, which is what the Texts comparisons below
    // expect.
    TheFrame().settings.showFileInfo = false;
    BuildArchiveDialog d(doors_, nullptr, src_, std::nullopt);
    QCOMPARE(d.windowTitle(), QStringLiteral("QX:  Build Archive"));
    QCOMPARE(d.curDir()->text(), QString::fromStdString(src_));
    QCOMPARE(d.mask()->text(), QStringLiteral("*"));
    QCOMPARE(Texts(*d.files()), (QStringList{"a.txt", "b.txt", "c.log"}));
    QCOMPARE(Texts(*d.dirs()), (QStringList{"..", "sub"}));
    d.mask()->setText(QStringLiteral("*.txt"));
    // The mask is applied on editingFinished, which setText alone does not emit, so the test emits
    // it itself.
    emit d.mask()->editingFinished();
    QCOMPARE(Texts(*d.files()), (QStringList{"a.txt", "b.txt"}));

    d.button(QStringLiteral("+All"))->click();
    d.button(QStringLiteral(">Add>"))->click();
    const QString a = QString::fromStdString(src_ + "/a.txt");
    const QString b = QString::fromStdString(src_ + "/b.txt");
    const QString dd = QString::fromStdString(src_ + "/sub/d.txt");
    QCOMPARE(Texts(*d.toArchive()), (QStringList{a, b}));
    QVERIFY(Selected(*d.files()).isEmpty());
    QCOMPARE(d.countLabel()->text(), QStringLiteral("2"));
    // The length label is the sum of the queued paths' lengths, here the characters of the full
    // paths of a.txt and b.txt.
    QCOMPARE(d.lengthLabel()->text(), QString::number(a.size() + b.size()));

    // Enter in Dirs enters the directory, and in Files queues: neither builds.
    d.dirs()->setCurrentRow(1);
    QTest::keyClick(d.dirs(), Qt::Key_Return);
    QCOMPARE(d.curDir()->text(), QString::fromStdString(src_ + "/sub"));
    d.button(QStringLiteral("+All"))->click();
    d.files()->setFocus();
    // This queues sub/d.txt through Return, and the empty box list shows that no Build was
    // started.
    QTest::keyClick(d.files(), Qt::Key_Return);
    QVERIFY(desktop_.boxes.empty());
    // Tree chooses a directory on the file system of the current one.
    fileOps_.treeChoice = src_;
    d.button(QStringLiteral("Tree"))->click();
    QCOMPARE(fileOps_.treeOpenedOn, std::vector<std::string>{src_ + "/sub"});
    QCOMPARE(d.curDir()->text(), QString::fromStdString(src_));
    // a.txt is already queued, so adding it again must not make a second row.
    d.files()->item(0)->setSelected(true);  // a.txt again: queued once
    d.button(QStringLiteral(">Add>"))->click();
    QCOMPARE(Texts(*d.toArchive()), (QStringList{a, b, dd}));
    // "+All" after ">Add>" acts on Files, not on To Archive.
    d.button(QStringLiteral("+All"))->click();
    QCOMPARE(Selected(*d.files()).size(), 2);
    QVERIFY(Selected(*d.toArchive()).isEmpty());
    d.button(QStringLiteral("-All"))->click();
    // Row 1 of To Archive is b.txt, so removing it leaves a.txt and d.txt.
    d.toArchive()->item(1)->setSelected(true);
    d.button(QStringLiteral("Remove<"))->click();
    QCOMPARE(Texts(*d.toArchive()), (QStringList{a, dd}));
    QCOMPARE(d.countLabel()->text(), QStringLiteral("2"));
    // A double click moves one file across, either way.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.files()->clearSelection();
    // A first click makes the row current before the double click lands on it.
    const auto doubleClick = [](QListWidget* list, int row) {
      const QPoint at = list->visualItemRect(list->item(row)).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    // Row 1 of To Archive is d.txt; a double click takes it off the queue.
    doubleClick(d.toArchive(), 1);
    QCOMPARE(Texts(*d.toArchive()), (QStringList{a}));
    // Selection was cleared and the mask is *.txt, so row 1 of Files is b.txt, queued by the
    // double click.
    doubleClick(d.files(), 1);
    QCOMPARE(Texts(*d.toArchive()), (QStringList{a, b}));

    const std::size_t boxes = desktop_.boxes.size();
    d.includeDirs()->click();
    QVERIFY(d.includeDirs()->isChecked());
    // Checking Include Dirs must show no box, so the count before and after is the same.
    QCOMPARE(desktop_.boxes.size(), boxes);

    d.archive()->setText(QStringLiteral("new.zip"));
    d.button(QStringLiteral("Build"))->click();
    // Build accepts the dialog (result 1) and leaves the archiver running in its own progress
    // window.
    QCOMPARE(d.result(), 1);
    ArchiverProgressWindow* progress = d.progress();
    QVERIFY(progress);
    QSignalSpy finished(progress, &ArchiverProgressWindow::finished);
    QVERIFY(finished.wait(30000));
    // The finished signal's first argument is true when the archiver succeeded.
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(fs::exists(fs::path(src_) / "new.zip"));
  }

  void cancelOfTheProgressEndsTheArchiverAndRemovesTheArchive() {
    // The fourth argument fills in the archive's name ahead of time.
    BuildArchiveDialog d(doors_, nullptr, src_, std::string("slow.zip"));
    QCOMPARE(d.archive()->text(), QStringLiteral("slow.zip"));
    // With information lines the file's name is queued.
    QVERIFY(TheFrame().settings.showFileInfo);
    QVERIFY(d.files()->item(0)->text().startsWith(QStringLiteral("a.txt  ")));
    d.files()->item(0)->setSelected(true);
    d.button(QStringLiteral(">Add>"))->click();
    QCOMPARE(Texts(*d.toArchive()), QStringList{QString::fromStdString(src_ + "/a.txt")});
    // With Edit Command checked, the command passes through launch_.input, which here replaces it
    // with a script and returns true so the build goes on.
    d.editCmd()->setChecked(true);
    // An archiver still at work (sleeping) while its progress is looked at.
    launch_.input = [](std::string& text) {
      text = "echo half > slow.zip && echo 40% && sleep 30";
      return true;
    };
    d.button(QStringLiteral("Build"))->click();
    QPointer<ArchiverProgressWindow> progress = d.progress();
    QVERIFY(progress);
    // The bar takes its value from the "40%" line of the output; QTRY keeps polling until it
    // arrives.
    QTRY_COMPARE(progress->bar()->value(), 40);
    QVERIFY(fs::exists(fs::path(src_) / "slow.zip"));
    QCOMPARE(progress->button()->text(), QStringLiteral("Cancel"));
    progress->button()->click();
    // The QPointer turns null once the cancelled window deletes itself, and only then is the
    // half-built archive checked as gone.
    QTRY_VERIFY(progress.isNull());
    QVERIFY(!fs::exists(fs::path(src_) / "slow.zip"));
  }

  void aFailedArchiverLeavesItsOutputShown() {
    BuildArchiveDialog d(doors_, nullptr, src_, std::nullopt);
    d.files()->item(0)->setSelected(true);
    d.button(QStringLiteral(">Add>"))->click();
    d.archive()->setText(QStringLiteral("bad.zip"));
    d.editCmd()->setChecked(true);
    launch_.input = [](std::string& text) {
      text = "echo 'zip error: no room' >&2; exit 4";
      return true;
    };
    d.button(QStringLiteral("Build"))->click();
    ArchiverProgressWindow* progress = d.progress();
    QSignalSpy finished(progress, &ArchiverProgressWindow::finished);
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().first().toBool(), false);
    // A failed run shows the exit code as its last line and turns Cancel into Close, keeping
    // stderr visible in the output pane.
    QCOMPARE(progress->lastLine()->text(), QStringLiteral("The archiver ended with exit code 4."));
    QCOMPARE(progress->button()->text(), QStringLiteral("Close"));
    QVERIFY(progress->findChild<QPlainTextEdit*>()->toPlainText().contains("no room"));
    QPointer<ArchiverProgressWindow> closing = progress;
    QTest::keyClick(progress, Qt::Key_Escape);
    QTRY_VERIFY(closing.isNull());
  }

 private:
  std::unique_ptr<test::Sandbox> box_;
  test::ScriptedDesktop desktop_;
  test::LaunchWindowsDouble launch_;
  test::FileOpDialogsDouble fileOps_;
  // Members are built in declaration order, so desktop_, launch_, fileOps_ and details_ exist
  // before features_ and doors_ take references to them.
  WindowFeatures features_{desktop_};
  ArchiverDetails details_;
  ContentsDoors doors_{desktop_, launch_, features_, details_, fileOps_};
  std::string src_;
};

// The .moc include supplies the meta-object code that Q_OBJECT needs for a class declared in a
// .cpp file.
QTEST_MAIN(BuildArchiveDialogTest)
#include "build_archive_dialog_uitest.moc"
