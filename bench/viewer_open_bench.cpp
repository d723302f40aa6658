// Open-to-first-screen time and peak memory of a viewer in viewing mode, for a
// 5 MB and a 50 MB text file in one run. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/viewer_open_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "platform/qt_desktop.h"
#include "support/temp_dir.h"
#include "viewer/qt_text_page_view.h"
#include "viewer/viewer_window.h"

namespace {

using qx::bench::ResetPeak;
using qx::bench::StatusKb;
using qx::bench::WriteTextFile;

class PaintWatch : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// Processes events until `watch` saw a paint; the milliseconds taken.
double WaitForPaint(PaintWatch& watch, QElapsedTimer& timer) {
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();
  return timer.nsecsElapsed() / 1e6;
}

struct Figures {
  double openMs;
  double endMs;
  long peakKb;
};

Figures Measure(qx::Desktop& desktop, qx::WindowFeatures& features, const std::string& path) {
  const long before = StatusKb("VmRSS:");
  ResetPeak();
  QElapsedTimer timer;
  timer.start();
  QPointer<QWidget> window = qx::OpenViewerWindow(desktop, features, path, 0);
  auto* viewer = qobject_cast<qx::ViewerWindow*>(window.data());
  PaintWatch watch;
  viewer->pager()->viewport()->installEventFilter(&watch);
  Figures f{};
  f.openMs = WaitForPaint(watch, timer);
  // Responsive afterwards: to the end of the text and shown again.
  watch.painted = false;
  timer.restart();
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QCoreApplication::sendEvent(viewer->pager(), &end);
  f.endMs = WaitForPaint(watch, timer);
  f.peakKb = StatusKb("VmHWM:") - before;
  delete window;
  QCoreApplication::processEvents();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qx::QtDesktop desktop;
  qx::WindowFeatures features(desktop);
  qx::test::TempDir dir;
  const std::size_t kMb = 1024 * 1024;
  const std::string small = WriteTextFile(dir.path() / "5mb.txt", 5 * kMb);
  const std::string large = WriteTextFile(dir.path() / "50mb.txt", 50 * kMb);
  Measure(desktop, features, small);  // warms up fonts and caches
  const Figures f5 = Measure(desktop, features, small);
  const Figures f50 = Measure(desktop, features, large);
  std::printf("file    open-to-first-screen  to-end-and-shown  peak-memory-increase\n");
  std::printf(" 5 MB   %8.1f ms           %8.1f ms       %6ld kB (%.2fx file)\n", f5.openMs,
              f5.endMs, f5.peakKb, f5.peakKb / 5120.0);
  std::printf("50 MB   %8.1f ms           %8.1f ms       %6ld kB (%.2fx file)\n", f50.openMs,
              f50.endMs, f50.peakKb, f50.peakKb / 51200.0);
  const double ratio = f50.openMs / f5.openMs;
  std::printf("50 MB / 5 MB open time: %.1fx (target at most 12x)\n", ratio);
  const bool ok = ratio <= 12 && f50.peakKb < 4 * 51200;
  std::printf("%s\n", ok ? "within targets" : "MISSES a target");
  return ok ? 0 : 1;
}
