// Large files in editing mode: a viewer opened for viewing is switched to
// editing, a character typed and the file saved; and a viewer opened ready
// for editing. For 50 MB and 200 MB files (and a 200 MB Latin-1 one, which
// the editor holds as UTF-8): the time each step takes, the longest time the
// windows went without their events being run (they repaint between steps),
// and the peak memory over the file's size. Targets: at most 3x the file in
// memory; the windows never wait a second (work that takes longer shows its
// progress with Cancel). Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/viewer_edit_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "platform/qt_desktop.h"
#include "support/temp_dir.h"
#include "viewer/qt_byte_editor.h"
#include "viewer/viewer_window.h"

namespace {

using qx::bench::ResetPeak;
using qx::bench::StatusKb;

// The longest time between two runs of the event loop while it watches.
class Responsiveness : public QObject {
 public:
  Responsiveness() {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] {
      longest_ = std::max(longest_, since_.nsecsElapsed() / 1e6);
      since_.restart();
    });
  }
  void start() {
    longest_ = 0;
    since_.start();
    timer_.start();
  }
  double stop() {
    timer_.stop();
    return std::max(longest_, since_.nsecsElapsed() / 1e6);
  }

 private:
  QTimer timer_;
  QElapsedTimer since_;
  double longest_ = 0;
};

struct Step {
  double ms;
  double longestPauseMs;
  double peakOverFile;
};

template <class Work>
Step Measure(long baseKb, double fileKb, Responsiveness& watch, Work work) {
  ResetPeak();
  QElapsedTimer timer;
  timer.start();
  // The work starts from the event loop, as a command does.
  QTimer::singleShot(0, [&] { work(); });
  watch.start();
  QCoreApplication::processEvents();
  const double ms = timer.nsecsElapsed() / 1e6;
  const double pause = watch.stop();
  return {ms, pause, (StatusKb("VmHWM:") - baseKb) / fileKb};
}

void Print(const char* what, const Step& s) {
  std::printf("    %-28s %8.0f ms   longest pause %5.0f ms   peak %.2fx the file\n", what, s.ms,
              s.longestPauseMs, s.peakOverFile);
  std::fflush(stdout);
}

bool Within(const Step& s) { return s.peakOverFile <= 3.0 && s.longestPauseMs < 1000; }

std::string WriteFile(const std::filesystem::path& path, std::size_t size, bool latin1) {
  qx::bench::WriteTextFile(path, size);
  if (latin1) std::ofstream(path, std::ios::app) << "gr\xFC\xDF \xE4rger\n";
  return path.string();
}

bool Run(qx::Desktop& desktop, qx::WindowFeatures& features, const std::string& path,
         const char* title) {
  const double fileKb = std::filesystem::file_size(path) / 1024.0;
  Responsiveness watch;
  std::printf("  %s\n", title);
  const long base = StatusKb("VmRSS:");
  QPointer<qx::ViewerWindow> w;
  Measure(base, fileKb, watch, [&] {
    w = qobject_cast<qx::ViewerWindow*>(qx::OpenViewerWindow(desktop, features, path, 0));
  });
  const Step toEditing =
      Measure(base, fileKb, watch, [&] { w->runCommand(qx::ViewerWindow::kReadOnly); });
  Print("switch to editing", toEditing);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QCoreApplication::sendEvent(w->editor(), &key);
  const Step save = Measure(base, fileKb, watch, [&] { w->runCommand(qx::ViewerWindow::kSave); });
  Print("save after one typed letter", save);
  const Step toViewing =
      Measure(base, fileKb, watch, [&] { w->runCommand(qx::ViewerWindow::kReadOnly); });
  Print("switch back to viewing", toViewing);
  delete w;
  QCoreApplication::processEvents();
  const long base2 = StatusKb("VmRSS:");
  const Step open = Measure(base2, fileKb, watch, [&] {
    w = qobject_cast<qx::ViewerWindow*>(
        qx::OpenViewerWindow(desktop, features, path, qx::kViewerEdit));
  });
  Print("open ready for editing", open);
  delete w;
  QCoreApplication::processEvents();
  return Within(toEditing) && Within(save) && Within(open) && toViewing.longestPauseMs < 1000;
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  qx::test::Sandbox sandbox;  // the saves' backups go to its home
  sandbox.env.unset("XDG_STATE_HOME");
  qx::QtDesktop desktop;
  qx::WindowFeatures features(desktop);
  const std::size_t kMb = 1024 * 1024;
  bool ok = true;
  ok = Run(desktop, features, WriteFile(sandbox.dir.path() / "50.txt", 50 * kMb, false), "50 MB") && ok;
  ok = Run(desktop, features, WriteFile(sandbox.dir.path() / "200.txt", 200 * kMb, false), "200 MB") && ok;
  ok = Run(desktop, features, WriteFile(sandbox.dir.path() / "200l.txt", 200 * kMb, true),
           "200 MB Latin-1") && ok;
  std::printf("%s\n", ok ? "within targets" : "MISSES a target");
  return ok ? 0 : 1;
}
