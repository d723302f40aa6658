// Each contents window's commands run in their own directory, also while
// another window's command waits for its archiver and keeps the windows alive.
#include <QApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QtTest>
#include <filesystem>

#include "archiver/archiver_file.h"
#include "archiver/archivers.h"
#include "contents/contents_window.h"
#include "frame/frame_state.h"
#include "frame/work_directory.h"
#include "platform/qt_desktop.h"
#include "support/contents_windows.h"
#include "support/message_box_answers.h"
#include "support/temp_dir.h"

namespace qx {

namespace {

namespace fs = std::filesystem;
using test::ReadFile;


// An archiver of "SLOWARC" files, which hold one member name a line. Extract
// writes each member into the directory it runs in; for an archive with a
// ".hold" file beside it, it first says it started and waits for ".go".
constexpr const char* kArchiver =
    "#!/bin/sh\n"
    "cmd=$1; shift; archive=$1; shift\n"
    "case $cmd in\n"
    "l) echo -----; tail -n +2 \"$archive\" | while read -r m; do\n"
    "     echo \"5 5 2024-01-01 $m\"; done; echo =====;;\n"
    "x) if [ -e \"$archive.hold\" ]; then : > \"$archive.started\"\n"
    "     while [ ! -e \"$archive.go\" ]; do sleep 0.05; done; fi\n"
    "   for m; do printf 'from %s\\n' \"$archive\" > \"$m\"; done;;\n"
    "esac\n";

std::string ArchiverEntry(const std::string& program) {
  const std::string command = program + " ";
  std::string entry = "SLOW\nslw\n0\n";
  for (const char* way : {"l", "x", "x", "t", "a", "a", "d"}) entry += command + way + "\n";
  return entry + "SLOWARC\n-----\n=====\n0\n1\n2\n1\n3\n";
}

}  // namespace

class CommandDirectoryTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::Sandbox> box_;
  QtDesktop desktop_;
  test::TestContentsDoors doors_{desktop_};
  std::unique_ptr<test::MessageBoxAnswers> boxes_;

  fs::path root() const { return box_->dir.path(); }

  std::string archive(const std::string& path, const std::string& member) {
    return box_->dir.write(path, "SLOWARC\n" + member + "\n").string();
  }

  // Makes the window's only member current and marked.
  static void pickOnly(ContentsWindow* w) {
    const QModelIndex index = w->memberList()->model()->index(0, 0);
    w->memberList()->selectionModel()->select(index, QItemSelectionModel::Select);
  }

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    test::UseScriptedArchiver(*box_, kArchiver, ArchiverEntry);
    test::PrepareContentsWork(root());
    QVERIFY(LoadArchivers(TheArchivers().arcTypes, desktop_) == 0);
    boxes_ = std::make_unique<test::MessageBoxAnswers>(QMessageBox::Ok);
  }

  void cleanup() {
    test::CloseAllWindows();
    boxes_.reset();
    box_.reset();
  }

  // The first window views its member, and its archiver waits; meanwhile the
  // second extracts into "." (QX's current directory, here the sandbox).
  void aWaitingCommandLeavesOtherWindowsInTheirDirectories() {
    TheExtractDirectory() = ".";
    const std::string first = archive("one/first.slw", "a.txt");
    const std::string second = archive("two/second.slw", "b.txt");
    box_->dir.write("one/first.slw.hold", "");
    ContentsWindow* waiting = test::OpenContentsWindow(doors_.doors, first, 1);
    ContentsWindow* other = test::OpenContentsWindow(doors_.doors, second, 1);
    QVERIFY(waiting && other);
    const fs::path waitingDir = waiting->record().windowDir;
    pickOnly(waiting);
    pickOnly(other);

    bool extractedMeanwhile = false;
    QTimer::singleShot(0, other, [&] {
      if (!QTest::qWaitFor([&] { return fs::exists(first + ".started"); }, test::kContentsWaitMs)) return;
      other->runCommand(ContentsWindow::kExtract);
      extractedMeanwhile = !fs::exists(first + ".go");
      box_->dir.write("one/first.slw.go", "");
    });
    waiting->runCommand(ContentsWindow::kView);
    QVERIFY(extractedMeanwhile);

    QCOMPARE(ReadFile(waitingDir / "a.txt"), "from " + first + "\n");
    QTRY_COMPARE_WITH_TIMEOUT(ReadFile(root() / "b.txt"), "from " + second + "\n", test::kContentsWaitMs);
    QVERIFY(!fs::exists(waitingDir / "b.txt"));
    QVERIFY(!fs::exists(root() / "a.txt"));
    QCOMPARE(fs::current_path(), root());
    QVERIFY2(boxes_->texts.isEmpty(), qPrintable(boxes_->texts.join("|")));
  }
};

}  // namespace qx

QTEST_MAIN(qx::CommandDirectoryTest)
#include "command_directory_uitest.moc"
