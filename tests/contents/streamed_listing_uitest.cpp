// A contents window opens with the first members its archiver lists and fills
// while the archiver goes on; a Cancel part way ends the archiver's process
// group and leaves the window saying that its listing is incomplete.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QProgressDialog>
#include <QtTest>
#include <csignal>
#include <filesystem>

#include "archiver/archiver_file.h"
#include "archiver/archivers.h"
#include "contents/contents_window.h"
#include "platform/qt_desktop.h"
#include "support/contents_windows.h"
#include "support/message_box_answers.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace qx {

namespace {

namespace fs = std::filesystem;

// An archiver of "SLOWARC" files that lists `count` members, one every 50 ms,
// and then says it ended; with a ".hang" file beside the archive it leaves a
// process of its group behind (its pid in ".pid") and waits for it.
constexpr const char* kArchiver =
    "#!/bin/sh\n"
    "archive=$2\n"
    "echo -----\n"
    "[ -e \"$archive.many\" ] && seq -f '5 many%g' 100000\n"
    "i=0; while [ $i -lt 40 ]; do echo \"5 m$i\"; i=$((i+1)); sleep 0.05\n"
    "  if [ $i = 3 ] && [ -e \"$archive.hang\" ]; then sleep 60 & echo $! > \"$archive.pid\"; wait; fi\n"
    "done\n"
    "echo =====; : > \"$archive.ended\"\n";

std::string ArchiverEntry(const std::string& program) {
  std::string entry = "SLOW\nslw\n0\n" + program + " l\n";
  for (int i = 0; i < 6; ++i) entry += "true\n";
  return entry + "SLOWARC\n-----\n=====\n0\n-1\n-1\n0\n1\n";
}

// Whether the member list shows text: some pixel of its rows is dark.
bool RowsPainted(ContentsWindow* w) {
  const QImage image = w->memberList()->viewport()->grab().toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

// A desktop that runs a check each time a window pumps its messages while it
// waits, as the end of a listing does while it sorts.
class WatchedDesktop : public QtDesktop {
 public:
  std::function<void()> onPump;
  bool pumpMessages() override {
    if (onPump) onPump();
    return QtDesktop::pumpMessages();
  }
};

}  // namespace

class StreamedListingTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::Sandbox> box_;
  WatchedDesktop desktop_;
  test::TestContentsDoors doors_{desktop_};
  std::unique_ptr<test::MessageBoxAnswers> boxes_;

  std::string archive(const std::string& name) {
    return box_->dir.write(name, "SLOWARC\n").string();
  }

  // Runs `check` every 10 ms while the archive opens.
  QWidget* openWatching(const std::string& path, const std::function<void()>& check) {
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, check);
    timer.start();
    OpenRequest request;
    request.path = path;
    return OpenArchive(doors_.doors, request, true);
  }

 private slots:
  void init() {
    box_ = std::make_unique<test::Sandbox>();
    test::UseScriptedArchiver(*box_, kArchiver, ArchiverEntry);
    test::PrepareContentsWork(box_->dir.path());
    QVERIFY(LoadArchivers(TheArchivers().arcTypes, desktop_) == 0);
    boxes_ = std::make_unique<test::MessageBoxAnswers>();
  }

  void cleanup() {
    test::CloseAllWindows();
    boxes_.reset();
    box_.reset();
  }

  void theFirstMembersShowBeforeTheArchiverEnds() {
    const std::string path = archive("a.slw");
    std::size_t shownEarly = 0;
    QString countEarly;
    bool paintedEarly = false;
    QWidget* opened = openWatching(path, [&] {
      ContentsWindow* w = test::ShownContentsWindow();
      if (!w || paintedEarly || fs::exists(path + ".ended")) return;
      shownEarly = w->record().shownCount();
      countEarly = w->countLabel()->text();
      paintedEarly = shownEarly > 0 && RowsPainted(w);
    });
    QVERIFY(shownEarly > 0 && shownEarly < 40);
    QCOMPARE(countEarly, QString::number(shownEarly));
    QVERIFY(paintedEarly);
    auto* w = qobject_cast<ContentsWindow*>(opened);
    QVERIFY(w);
    QCOMPARE(w->record().shownCount(), std::size_t{40});
    QCOMPARE(w->countLabel()->text(), QStringLiteral("40"));
    // The end sorts the list by its lines.
    const ContentsRecord& r = w->record();
    QCOMPARE(r.entries[r.shown[0]].name, std::string_view("m0"));
    QCOMPARE(r.entries[r.shown[1]].name, std::string_view("m1"));
    QCOMPARE(r.entries[r.shown[2]].name, std::string_view("m10"));
    QVERIFY(!w->windowTitle().contains(QStringLiteral("incomplete")));
  }

  // Many members at once, more later: the first screen shows them.
  void aLargeFirstBatchIsPainted() {
    const std::string path = archive("c.slw");
    box_->dir.write("c.slw.many", "");
    bool painted = false;
    openWatching(path, [&] {
      ContentsWindow* w = test::ShownContentsWindow();
      if (w && !painted && !fs::exists(path + ".ended")) painted = w->record().shownCount() > 0 && RowsPainted(w);
    });
    QVERIFY(painted);
  }

  // The end of a listing sorts on a thread of its own: the growing list stays
  // shown (never an empty list in between) and keeps taking keys. The keys
  // are pressed from the window's own pumping while it sorts.
  void theEndKeepsTheListShownAndTakingKeys() {
    const std::string path = archive("d.slw");
    box_->dir.write("d.slw.many", "");
    ContentsWindow* seen = nullptr;
    std::vector<int> rowsAfterResets;
    int endRowWhileSorting = -1;
    desktop_.onPump = [&] {
      ContentsWindow* w = test::ShownContentsWindow();
      if (w && endRowWhileSorting < 0 && w->record().filling && !w->record().listing) {
        QTest::keyClick(w->memberList(), Qt::Key_End);
        endRowWhileSorting = w->memberList()->currentIndex().row();
      }
    };
    QWidget* opened = openWatching(path, [&] {
      ContentsWindow* w = test::ShownContentsWindow();
      if (!w || seen) return;
      seen = w;
      QAbstractItemModel* model = w->memberList()->model();
      connect(model, &QAbstractItemModel::modelReset, model,
              [&rowsAfterResets, model] { rowsAfterResets.push_back(model->rowCount()); });
    });
    desktop_.onPump = nullptr;
    auto* w = qobject_cast<ContentsWindow*>(opened);
    QVERIFY(w);
    QCOMPARE(w->record().shownCount(), std::size_t{100040});
    QVERIFY(!rowsAfterResets.empty());
    for (const int rows : rowsAfterResets) QCOMPARE(rows, 100040);
    QVERIFY(endRowWhileSorting > 0);
    const ContentsRecord& r = w->record();
    QCOMPARE(r.entries[r.shown[0]].name, std::string_view("m0"));
  }

  void cancelEndsTheArchiversGroupAndSaysTheListingIsIncomplete() {
    const std::string path = archive("b.slw");
    box_->dir.write("b.slw.hang", "");
    QWidget* opened = openWatching(path, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* busy = qobject_cast<QProgressDialog*>(w); busy && busy->isVisible())
          busy->cancel();
    });
    auto* w = qobject_cast<ContentsWindow*>(opened);
    QVERIFY(w);
    QCOMPARE(w->record().shownCount(), std::size_t{3});
    QVERIFY(w->record().listingIncomplete);
    QCOMPARE(w->record().arcType.id, std::string("SLOW"));  // commands still know their archiver
    QVERIFY(w->windowTitle().endsWith(QStringLiteral(" - listing incomplete")));
    QVERIFY(!fs::exists(path + ".ended"));
    const pid_t left = std::stoi(test::ReadFile(path + ".pid"));
    QTRY_VERIFY_WITH_TIMEOUT(test::ProcessEnded(left), 5000);
    // Commands work on what is there.
    w->runCommand(ContentsWindow::kMarkAll);
    QCOMPARE(w->record().markedCount(), std::size_t{3});
  }
};

}  // namespace qx

QTEST_MAIN(qx::StreamedListingTest)
#include "streamed_listing_uitest.moc"
