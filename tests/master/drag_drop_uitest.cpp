// Drag and drop on the master window: a drag from the file list carries the
// files' URIs byte-exact; files dropped on the window are copied, or moved
// with Shift, into its directory; its own files and other hosts' are refused.
#include <QApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QMimeData>
#include <QtTest>
#include <filesystem>

#include "frame/frame_state.h"
#include "frame/qt_file_drag.h"
#include "launch/secure_mode_state.h"
#include "master/master_window.h"
#include "support/contents_windows.h"
#include "support/drops.h"
#include "support/master_windows.h"
#include "support/message_box_answers.h"
#include "support/recording_desktop.h"
#include "support/settle_events.h"
#include "support/temp_dir.h"

namespace qx {

namespace {

namespace fs = std::filesystem;
constexpr int kWaitMs = 20000;

const std::string kOdd = "odd \xff\xfe%41.bin";  // a blank, "%" and bytes that are no UTF-8

std::vector<std::string> PathsOf(const QMimeData* data) {
  return ParseUriList(data->data(QStringLiteral("text/uri-list")).toStdString()).paths;
}

}  // namespace

class MasterDragDropTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::Sandbox> box_;
  test::RecordingDesktop desktop_;
  test::TestContentsDoors doors_{desktop_};
  std::unique_ptr<test::MessageBoxAnswers> boxes_;

  fs::path root() const { return box_->dir.path(); }
  fs::path dir() const { return root() / "w"; }

  MasterWindow* open() { return test::OpenMasterWindow(doors_.doors, dir()); }
  int rowOf(MasterWindow& w, const std::string& name) {
    const std::vector<std::string> names = w.listedNames();
    const auto at = std::find(names.begin(), names.end(), name);
    return at == names.end() ? -1 : static_cast<int>(at - names.begin());
  }
  void mark(MasterWindow& w, const std::string& name) {
    w.fileList()->selectionModel()->select(w.fileList()->model()->index(rowOf(w, name), 0),
                                           QItemSelectionModel::Select);
  }
  // Drops `data` (taken over) on `w`.
  Qt::DropAction Drop(MasterWindow* w, QMimeData* data, Qt::KeyboardModifiers keys = {}) {
    const std::unique_ptr<QMimeData> owned(data);
    return test::DropOn(w, data, keys);
  }
  bool listed(MasterWindow& w, const std::string& name) {
    return QTest::qWaitFor([&] { return !w.filling() && rowOf(w, name) >= 0; }, kWaitMs);
  }

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    QVERIFY(test::PrepareMasterWork(*box_, desktop_, dir()));
    boxes_ = std::make_unique<test::MessageBoxAnswers>(QMessageBox::Yes, QMessageBox::Ok);
  }

  void cleanup() {
    test::CloseAllWindows();
    boxes_.reset();
    box_.reset();
  }

  void aDragCarriesTheMarkedFilesOrTheOneUnderThePointer() {
    for (const std::string& name : {std::string("a b.txt"), std::string("100%.txt"), kOdd})
      box_->dir.write("w/" + name, name);
    MasterWindow* w = open();
    QVERIFY(w);
    mark(*w, "a b.txt");
    mark(*w, kOdd);
    const std::string here = dir().string() + "/";
    // From a marked line: every marked file, in list order.
    std::unique_ptr<QMimeData> marked(w->dragData(rowOf(*w, kOdd), true));
    QCOMPARE(PathsOf(marked.get()), (std::vector<std::string>{here + "a b.txt", here + kOdd}));
    QVERIFY(marked->data(QStringLiteral("text/uri-list")).contains("odd%20%FF%FE%2541.bin"));
    // Qt's reader of the list, as other programs' toolkits, finds the same files.
    QCOMPARE(marked->urls().size(), 2);
    QCOMPARE(marked->urls()[0].toLocalFile(), QString::fromStdString(here + "a b.txt"));
    // From an unmarked line: that file alone.
    std::unique_ptr<QMimeData> one(w->dragData(rowOf(*w, "100%.txt"), false));
    QCOMPARE(PathsOf(one.get()), std::vector<std::string>{here + "100%.txt"});
  }

  void aDropCopiesOrWithShiftMovesIntoTheDirectory() {
    const std::string bytes("line\0\xff\r\n", 8);
    const fs::path a = box_->dir.write("elsewhere/" + kOdd, bytes);
    const fs::path b = box_->dir.write("elsewhere/moved.txt", "moved\n");
    MasterWindow* w = open();
    QVERIFY(w);
    QCOMPARE(Drop(w, FileDragData({a.string()})), Qt::CopyAction);
    QVERIFY(listed(*w, kOdd));
    QCOMPARE(test::ReadFile(dir() / kOdd), bytes);
    QVERIFY(fs::exists(a));
    QCOMPARE(Drop(w, FileDragData({b.string()}), Qt::ShiftModifier), Qt::MoveAction);
    QVERIFY(listed(*w, "moved.txt"));
    QCOMPARE(test::ReadFile(dir() / "moved.txt"), std::string("moved\n"));
    QVERIFY(!fs::exists(b));
    QVERIFY(boxes_->texts.isEmpty());
  }

  // The system is going down: a drop is not acted on, as no command is.
  void aDropWhileShuttingDownDoesNothing() {
    const fs::path a = box_->dir.write("elsewhere/a.txt", "a\n");
    MasterWindow* w = open();
    QVERIFY(w);
    TheSecureMode().shuttingDown = true;
    Drop(w, FileDragData({a.string()}));
    test::SettleEvents();
    TheSecureMode().shuttingDown = false;
    QVERIFY(fs::is_empty(dir()));
  }

  void ownFilesAndOtherHostsAreRefused() {
    box_->dir.write("w/mine.txt", "mine\n");
    MasterWindow* w = open();
    QVERIFY(w);
    // A drag within the file list would land the files on themselves.
    QCOMPARE(Drop(w, FileDragData({(dir() / "mine.txt").string()})), Qt::IgnoreAction);
    auto* remote = new QMimeData;
    remote->setData(QStringLiteral("text/uri-list"), "sftp://host.example/tmp/x\r\n");
    QVERIFY(Drop(w, remote) != Qt::IgnoreAction);
    QTRY_COMPARE(boxes_->texts.size(), 1);
    QCOMPARE(boxes_->texts[0], QStringLiteral("\"sftp://host.example/tmp/x\" is not a file of "
                                              "this computer.  Only local files can be dropped "
                                              "here."));
    test::SettleEvents();
    QCOMPARE(test::SortedNames(dir()), std::vector<std::string>{"mine.txt"});
    QCOMPARE(test::ReadFile(dir() / "mine.txt"), std::string("mine\n"));
  }
};

}  // namespace qx

QTEST_MAIN(qx::MasterDragDropTest)
#include "drag_drop_uitest.moc"
