// Convert from a contents window: the question, Select Archiver, the window
// closing on an archive about to go away, and the progress window that sees
// the conversion through; choosing the archive's own archiver only beeps.
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QtTest>
#include <filesystem>

#include "archiver/archiver_file.h"
#include "archiver/archivers.h"
#include "archiver/select_archiver_dialog.h"
#include "archiver/shipped_archivers.h"
#include "contents/archiver_progress_window.h"
#include "contents/contents_window.h"
#include "frame/frame_state.h"
#include "support/contents_windows.h"
#include "support/message_box_answers.h"
#include "support/recording_desktop.h"
#include "support/settle_events.h"
#include "support/temp_dir.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

// Takes the row `id` in Select Archiver.
void ChooseInSelectArchiver(const QString& id) {
  // The handler is registered before the command runs, because Select Archiver opens inside
  // runCommand; it selects the row whose text equals `id` exactly and accepts, and the QVERIFY
  // fails the test when no row matches.
  test::DriveDialogs<SelectArchiverDialog>([id](SelectArchiverDialog& d) {
    const QList<QListWidgetItem*> rows = d.list()->findItems(id, Qt::MatchExactly);
    QVERIFY(!rows.isEmpty());
    rows.first()->setSelected(true);
    d.accept();
  });
}

// Returns the first top-level ArchiverProgressWindow, or null when none is open; the second test
// relies on null to show that no conversion started.
ArchiverProgressWindow* ProgressWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* progress = qobject_cast<ArchiverProgressWindow*>(w)) return progress;
  return nullptr;
}

}  // namespace

class ConvertCommandTest : public QObject {
  Q_OBJECT

 private:
  // A fresh sandbox is made in each init and dropped last in cleanup, after every window is
  // closed.
  std::unique_ptr<test::Sandbox> box_;
  test::RecordingDesktop desktop_;
  test::TestContentsDoors doors_{desktop_};
  // Answers Yes to each message box and records its text, which the tests read to see what was
  // asked.
  std::unique_ptr<test::MessageBoxAnswers> boxes_;
  std::string archive_;

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    test::UseShippedArchivers(*box_);
    test::PrepareContentsWork(box_->dir.path());
    QCOMPARE(LoadArchivers(TheArchivers().arcTypes, desktop_), 0);
    box_->dir.write("tree/a.txt", "alpha");
    box_->dir.write("tree/b.txt", "beta");
    archive_ = (box_->dir.path() / "old.zip").string();
    // The cd makes zip store the members as a.txt and b.txt, without a tree/ prefix.
    QCOMPARE(std::system(("cd tree && zip -q '" + archive_ + "' a.txt b.txt").c_str()), 0);
    boxes_ = std::make_unique<test::MessageBoxAnswers>(QMessageBox::Yes);
  }
  void cleanup() {
    // Undoes init in reverse order: dialog driving stops before the answers go, and windows close
    // before the sandbox is removed.
    test::StopDrivingDialogs();
    boxes_.reset();
    test::CloseAllWindows();
    box_.reset();
  }

  void convertsAndClosesTheWindow() {
    QPointer<ContentsWindow> w = test::OpenContentsWindow(doors_.doors, archive_, 2);
    QVERIFY(w);
    ChooseInSelectArchiver(QStringLiteral("7Z"));
    w->runCommand(ContentsWindow::kConvert);
    // The confirmation is the last box shown, and boxes_ answers it Yes.
    QVERIFY(boxes_->texts.last().startsWith("Conversion runs on its own"));
    // The window closes after runCommand returns, so QTRY_VERIFY polls with events processed.
    QTRY_VERIFY(w.isNull());
    QPointer<ArchiverProgressWindow> progress = ProgressWindow();
    QVERIFY(progress);
    QCOMPARE(progress->windowTitle(), QStringLiteral("QX:  Convert"));
    // Converting runs an archiver, so the wait is longer than the default timeout.
    QTRY_VERIFY_WITH_TIMEOUT(progress.isNull(), 30000);  // closes itself after a success
    QVERIFY(!fs::exists(archive_));
    QVERIFY(fs::exists(box_->dir.path() / "old.7z"));
  }

  void theArchivesOwnArchiverOnlyBeeps() {
    // With the question off, any new box would have to come from the refusal; the unchanged count
    // proves none was shown.
    TheFrame().settings.confirmConvert = false;
    QPointer<ContentsWindow> w = test::OpenContentsWindow(doors_.doors, archive_, 2);
    QVERIFY(w);
    ChooseInSelectArchiver(QStringLiteral("ZIP"));
    const int asked = boxes_->texts.size();
    w->runCommand(ContentsWindow::kConvert);
    QCOMPARE(desktop_.tones, std::vector<int>{100});
    QCOMPARE(boxes_->texts.size(), asked);
    // Lets any close or progress window that the command posted arrive before the checks that
    // neither happened.
    test::SettleEvents();
    QVERIFY(w);
    QVERIFY(!ProgressWindow());
    QVERIFY(fs::exists(archive_));
  }
};

}  // namespace qx

QTEST_MAIN(qx::ConvertCommandTest)
#include "convert_command_uitest.moc"
