// Drag and drop on the contents window of real archives: files dropped on it
// are added with the archiver's add command (the real archiver lists them
// afterwards, and so does the window); members dragged out are extracted
// first and handed over as the URIs of the extracted files.
#include <QApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QtTest>
#include <cstdlib>
#include <filesystem>

#include "archiver/archivers.h"
#include "archiver/shipped_archivers.h"
#include "contents/archiver_progress_window.h"
#include "contents/contents_window.h"
#include "frame/frame_state.h"
#include "frame/qt_file_drag.h"
#include "platform/shell_command.h"
#include "support/contents_windows.h"
#include "support/drops.h"
#include "support/message_box_answers.h"
#include "support/recording_desktop.h"
#include "support/settle_events.h"
#include "support/temp_dir.h"

namespace qx {

namespace {

namespace fs = std::filesystem;
constexpr int kWaitMs = 20000;

std::string Word(const std::string& text) { return ShellCommand().addWord(text).text(); }

// The output of shell text run in `dir`.
std::string Output(const fs::path& dir, const std::string& command) {
  const fs::path out = dir / "output.txt";
  const std::string line =
      "cd " + Word(dir.string()) + " && LC_ALL=C.UTF-8 " + command + " > " + Word(out.string());
  if (std::system(line.c_str()) != 0) return "(failed)";
  return test::ReadFile(out);
}

ArchiverProgressWindow* ShownProgressWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<ArchiverProgressWindow*>(w); p && p->isVisible()) return p;
  return nullptr;
}

bool ProgressWindowShown() { return ShownProgressWindow() != nullptr; }

// Drops `file` on `w` and runs the window's handling of the drop, without
// the event loop: an archiver it starts is not seen to end meanwhile.
void DropAndTake(ContentsWindow* w, const std::string& file) {
  const std::unique_ptr<QMimeData> data(FileDragData({file}));
  QCOMPARE(test::DropOn(w, data.get()), Qt::CopyAction);
  QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
}

struct Kind {
  const char* archive;
  const char* make;  // run in the tree of members, "{A}" the archive
  const char* list;  // the real archiver's list of the archive's names
};

const Kind kKinds[] = {
    {"k.zip", "zip -q {A} -- 'dir/m e.txt' dir/100%.txt", "unzip -Z1 {A}"},
    {"k.tar.xz", "tar -cJf {A} -- 'dir/m e.txt' dir/100%.txt", "tar -tJf {A}"},
};

}  // namespace

class ContentsDragDropTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::Sandbox> box_;
  test::RecordingDesktop desktop_;
  test::TestContentsDoors doors_{desktop_};
  std::unique_ptr<test::MessageBoxAnswers> boxes_;

  fs::path root() const { return box_->dir.path(); }

  std::string command(std::string text, const std::string& archive) {
    text.replace(text.find("{A}"), 3, Word(archive));
    return text;
  }
  // The archive of `kind` holding "dir/m e.txt" and "dir/100%.txt".
  std::string make(const Kind& kind) {
    box_->dir.write("tree/dir/m e.txt", "member one\n");
    box_->dir.write("tree/dir/100%.txt", "member two\n");
    const std::string archive = (root() / kind.archive).string();
    Output(root() / "tree", command(kind.make, archive));
    return archive;
  }
  int rowOf(ContentsWindow* w, const std::string& member) {
    const ContentsRecord& r = w->record();
    for (std::size_t row = 0; row < r.shown.size(); ++row)
      if (r.entries[r.shown[row]].name == member) return static_cast<int>(row);
    return -1;
  }
  void mark(ContentsWindow* w, const std::string& member) {
    w->memberList()->selectionModel()->select(
        w->memberList()->model()->index(rowOf(w, member), 0), QItemSelectionModel::Select);
  }

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    test::UseShippedArchivers(*box_);
    test::PrepareContentsWork(root());
    QVERIFY(LoadArchivers(TheArchivers().arcTypes, desktop_) == 0);
    boxes_ = std::make_unique<test::MessageBoxAnswers>(QMessageBox::Yes, QMessageBox::Ok);
  }

  void cleanup() {
    test::CloseAllWindows();
    boxes_.reset();
    box_.reset();
  }

  void droppedFilesAreAddedToTheArchive_data() {
    QTest::addColumn<int>("kind");
    for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i)
      QTest::newRow(kKinds[i].archive) << i;
  }
  void droppedFilesAreAddedToTheArchive() {
    QFETCH(int, kind);
    const std::string archive = make(kKinds[kind]);
    const fs::path added = box_->dir.write("outside/it's new $(x).txt", "added\n");
    ContentsWindow* w = test::OpenContentsWindow(doors_.doors, archive, 2);
    QVERIFY(w);
    const std::unique_ptr<QMimeData> data(FileDragData({added.string()}));
    QCOMPARE(test::DropOn(w, data.get(), Qt::ShiftModifier), Qt::CopyAction);
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(w, "it's new $(x).txt") >= 0, kWaitMs);
    QTRY_VERIFY(!ProgressWindowShown());  // it closes itself after a success
    QCOMPARE(w->record().shownCount(), std::size_t{3});
    const std::string names = Output(root(), command(kKinds[kind].list, archive));
    QVERIFY2(names.find("it's new $(x).txt\n") != std::string::npos, names.c_str());
    QVERIFY(fs::exists(added));  // added, never moved away
    QVERIFY(boxes_->texts.isEmpty());
  }

  // Without an add command the window takes no drop: nothing could add it.
  void anArchiverThatCannotAddTakesNoDrop() {
    ArcTypeList& types = TheArchivers().arcTypes;
    for (ArcType& type : types.entries)
      if (type.extension == "zip") type.addCmd.reset();
    ContentsWindow* w = test::OpenContentsWindow(doors_.doors, make(kKinds[0]), 2);
    QVERIFY(w);
    const std::string added = box_->dir.write("outside/new.txt", "new\n").string();
    const std::unique_ptr<QMimeData> data(FileDragData({added}));
    QCOMPARE(test::DropOn(w, data.get()), Qt::IgnoreAction);
  }

  // Two archivers on one archive: zip would keep only one of the adds.
  void whileADroppedFileIsAddedTheWindowIsBusy() {
    const std::string archive = make(kKinds[0]);
    const std::string first = box_->dir.write("outside/first.txt", "1\n").string();
    const std::string second = box_->dir.write("outside/second.txt", "2\n").string();
    ContentsWindow* w = test::OpenContentsWindow(doors_.doors, archive, 2);
    QVERIFY(w);
    DropAndTake(w, first);
    QVERIFY(ProgressWindowShown());
    desktop_.tones.clear();
    DropAndTake(w, second);
    w->runCommand(ContentsWindow::kDelete);
    QVERIFY(!w->dragData(0, false));
    QCOMPARE(desktop_.tones, (std::vector<int>{50, 50, 50}));
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(w, "first.txt") >= 0, kWaitMs);
    // A Cancel ends the add as well: the window takes the next drop.
    QTRY_VERIFY(!ProgressWindowShown());
    DropAndTake(w, second);
    const QPointer<ArchiverProgressWindow> progress = ShownProgressWindow();
    QVERIFY(progress);
    progress->close();
    QTRY_VERIFY(!progress);
    DropAndTake(w, second);
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(w, "second.txt") >= 0, kWaitMs);
    QCOMPARE(desktop_.tones, (std::vector<int>{50, 50, 50}));
    const std::string names = Output(root(), command(kKinds[0].list, archive));
    QVERIFY2(names.find("first.txt\n") != std::string::npos, names.c_str());
    QVERIFY2(names.find("second.txt\n") != std::string::npos, names.c_str());
  }

  // A drag that nothing took (here no button is held, so it ends at once)
  // leaves no extracted copy behind.
  void aDragNothingTookLeavesNoCopyBehind() {
    ContentsWindow* w = test::OpenContentsWindow(doors_.doors, make(kKinds[0]), 2);
    QVERIFY(w);
    w->dragOut(rowOf(w, "dir/m e.txt"), false);
    QVERIFY(fs::is_empty(w->record().windowDir));
    QVERIFY(boxes_->texts.isEmpty());
  }

  void draggedMembersAreExtractedFirst_data() { droppedFilesAreAddedToTheArchive_data(); }
  void draggedMembersAreExtractedFirst() {
    QFETCH(int, kind);
    ContentsWindow* w = test::OpenContentsWindow(doors_.doors, make(kKinds[kind]), 2);
    QVERIFY(w);
    // From an unmarked line: that member alone.
    std::unique_ptr<QMimeData> one(w->dragData(rowOf(w, "dir/m e.txt"), false));
    QVERIFY(one);
    std::vector<std::string> paths = DroppedFiles(one.get()).paths;
    QCOMPARE(paths.size(), std::size_t{1});
    QCOMPARE(fs::path(paths[0]).filename().string(), std::string("m e.txt"));
    QCOMPARE(test::ReadFile(paths[0]), std::string("member one\n"));
    QVERIFY(paths[0].starts_with(w->record().windowDir + "/"));
    // From a marked line: every marked member.
    mark(w, "dir/m e.txt");
    mark(w, "dir/100%.txt");
    std::unique_ptr<QMimeData> both(w->dragData(rowOf(w, "dir/100%.txt"), true));
    QVERIFY(both);
    paths = DroppedFiles(both.get()).paths;
    QCOMPARE(paths.size(), std::size_t{2});
    QCOMPARE(test::ReadFile(paths[0]), std::string("member two\n"));
    QCOMPARE(test::ReadFile(paths[1]), std::string("member one\n"));
    QCOMPARE(w->record().markedCount(), std::size_t{2});
    QVERIFY(boxes_->texts.isEmpty());
  }
};

}  // namespace qx

QTEST_MAIN(qx::ContentsDragDropTest)
#include "contents_drag_drop_uitest.moc"
