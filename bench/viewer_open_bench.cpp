// A viewer opened for viewing on text files of 5, 50 and 500 MB: the time to
// its first screen, the time until Ctrl+End, pressed then, shows the end of the
// file, and the peak memory over the file's size; each beside `wc -l` of the
// same file (5 alternating pairs, medians). Targets: the 500 MB first screen
// within 12x the 5 MB one and at most a quarter of `wc -l` of the file; peak
// memory under 4x the file. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/viewer_open_bench [MB ...]
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/qt_desktop.h"
#include "support/temp_dir.h"
#include "viewer/qt_text_page_view.h"
#include "viewer/viewer_window.h"
#include "viewer_bench_floor.h"

namespace {

using qx::bench::Alternate;
using qx::bench::Median;
using qx::bench::Ratio;
using qx::bench::ResetPeak;
using qx::bench::StatusKb;
using qx::bench::WcLinesMs;
using qx::bench::WriteTextFile;

// Notes the paints of the text and where the cursor stood at the latest.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(qx::TextPageView* pager) : pager_(pager) {
    pager->viewport()->installEventFilter(this);
  }
  bool painted = false;
  std::size_t cursorAtPaint = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      painted = true;
      cursorAtPaint = pager_->cursorPosition();
    }
    return false;
  }

 private:
  qx::TextPageView* pager_;
};

void RunEventsUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Figures {
  double openMs;
  double endMs;
  long peakKb;
};

Figures Measure(qx::Desktop& desktop, qx::WindowFeatures& features, const std::string& path,
                std::size_t size) {
  const long before = StatusKb("VmRSS:");
  ResetPeak();
  QElapsedTimer timer;
  timer.start();
  QPointer<QWidget> window = qx::OpenViewerWindow(desktop, features, path, 0);
  auto* viewer = qobject_cast<qx::ViewerWindow*>(window.data());
  PaintWatch watch(viewer->pager());
  RunEventsUntil([&] { return watch.painted; });
  Figures f{};
  f.openMs = timer.nsecsElapsed() / 1e6;
  // Ctrl+End at once: the end shows when the whole file is in.
  timer.restart();
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QCoreApplication::sendEvent(viewer->pager(), &end);
  RunEventsUntil([&] { return watch.cursorAtPaint == size; });
  f.endMs = timer.nsecsElapsed() / 1e6;
  f.peakKb = StatusKb("VmHWM:") - before;
  delete window;
  QCoreApplication::processEvents();
  return f;
}

struct Row {
  std::size_t mb;
  Ratio open;
  Ratio end;
  long peakKb;
};

Row MeasureFile(qx::Desktop& desktop, qx::WindowFeatures& features, const std::string& path,
                std::size_t mb) {
  const std::size_t size = std::filesystem::file_size(path);
  std::vector<Figures> runs;
  const Ratio open = Alternate([&] { return WcLinesMs(path); },
                               [&] {
                                 runs.push_back(Measure(desktop, features, path, size));
                                 return runs.back().openMs;
                               });
  std::vector<double> ends;
  long peak = 0;
  for (const Figures& f : runs) {
    ends.push_back(f.endMs);
    peak = std::max(peak, f.peakKb);
  }
  return {mb, open, {Median(ends), open.floorMs}, peak};
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qx::QtDesktop desktop;
  qx::WindowFeatures features(desktop);
  qx::test::TempDir dir;
  std::vector<std::size_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::stoul(argv[i]));
  if (sizes.empty()) sizes = {5, 50, 500};
  std::vector<Row> rows;
  std::printf("file     first screen   wc -l (floor)  ratio    Ctrl+End shown  ratio    "
              "peak memory\n");
  for (const std::size_t mb : sizes) {
    const std::string path =
        WriteTextFile(dir.path() / (std::to_string(mb) + "mb.txt"), mb << 20);
    // The first file's first open warms up fonts and caches.
    if (rows.empty()) Measure(desktop, features, path, std::filesystem::file_size(path));
    const Row r = MeasureFile(desktop, features, path, mb);
    std::printf("%4zu MB  %8.1f ms    %8.1f ms    %6.3fx  %8.1f ms     %6.2fx  %7ld kB "
                "(%.2fx file)\n",
                r.mb, r.open.ms, r.open.floorMs, r.open.ratio(), r.end.ms, r.end.ratio(), r.peakKb,
                r.peakKb / (mb * 1024.0));
    std::fflush(stdout);
    rows.push_back(r);
    std::filesystem::remove(path);
  }
  bool ok = true;
  for (const Row& r : rows) ok = ok && r.peakKb < 4 * long(r.mb) * 1024;
  if (rows.size() > 1) {
    const Row& small = rows.front();
    const Row& large = rows.back();
    const double growth = large.open.ms / small.open.ms;
    std::printf("%zu MB / %zu MB first screen: %.1fx (target at most 12x); %zu MB first screen "
                "%.3fx wc -l (target at most 0.25x)\n",
                large.mb, small.mb, growth, large.mb, large.open.ratio());
    ok = ok && growth <= 12 && large.open.ratio() <= 0.25;
  }
  std::printf("%s\n", ok ? "within targets" : "MISSES a target");
  return ok ? 0 : 1;
}
