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
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/qt_desktop.h"
#include "support/temp_dir.h"
#include "viewer/qt_byte_editor.h"
#include "viewer/viewer_window.h"
#include "viewer_bench_floor.h"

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

// The steps of one round on a file.
enum StepName { kToEditing, kSave, kToViewing, kOpenEditing, kSteps };
constexpr const char* kStepNames[kSteps] = {"switch to editing", "save after one typed letter",
                                            "switch back to viewing", "open ready for editing"};

std::array<Step, kSteps> Round(qx::Desktop& desktop, qx::WindowFeatures& features,
                               const std::string& path, Responsiveness& watch) {
  const double fileKb = std::filesystem::file_size(path) / 1024.0;
  std::array<Step, kSteps> steps{};
  const long base = StatusKb("VmRSS:");
  QPointer<qx::ViewerWindow> w;
  Measure(base, fileKb, watch, [&] {
    w = qobject_cast<qx::ViewerWindow*>(qx::OpenViewerWindow(desktop, features, path, 0));
  });
  steps[kToEditing] =
      Measure(base, fileKb, watch, [&] { w->runCommand(qx::ViewerWindow::kReadOnly); });
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QCoreApplication::sendEvent(w->editor(), &key);
  steps[kSave] = Measure(base, fileKb, watch, [&] { w->runCommand(qx::ViewerWindow::kSave); });
  steps[kToViewing] =
      Measure(base, fileKb, watch, [&] { w->runCommand(qx::ViewerWindow::kReadOnly); });
  delete w;
  QCoreApplication::processEvents();
  const long base2 = StatusKb("VmRSS:");
  steps[kOpenEditing] = Measure(base2, fileKb, watch, [&] {
    w = qobject_cast<qx::ViewerWindow*>(
        qx::OpenViewerWindow(desktop, features, path, qx::kViewerEdit));
  });
  delete w;
  QCoreApplication::processEvents();
  return steps;
}

bool Within(const Step& s) { return s.peakOverFile <= 3.0 && s.longestPauseMs < 1000; }

std::string WriteFile(const std::filesystem::path& path, std::size_t size, bool latin1) {
  qx::bench::WriteTextFile(path, size);
  if (latin1) std::ofstream(path, std::ios::app) << "gr\xFC\xDF \xE4rger\n";
  return path.string();
}

// Rounds in turn with `wc -l` of the file; the medians of each step (its
// time, longest pause) and the highest peak.
bool Run(qx::Desktop& desktop, qx::WindowFeatures& features, const std::string& path,
         const char* title) {
  Responsiveness watch;
  std::vector<std::array<Step, kSteps>> rounds;
  const double floorMs = qx::bench::Alternate([&] { return qx::bench::WcLinesMs(path); },
                                              [&] {
                                                rounds.push_back(
                                                    Round(desktop, features, path, watch));
                                                return 0.0;
                                              })
                             .floorMs;
  std::printf("  %s (wc -l %.0f ms)\n", title, floorMs);
  bool ok = true;
  for (int s = 0; s < kSteps; ++s) {
    std::vector<double> ms, pauses;
    Step worst{0, 0, 0};
    for (const auto& round : rounds) {
      ms.push_back(round[s].ms);
      pauses.push_back(round[s].longestPauseMs);
      worst.peakOverFile = std::max(worst.peakOverFile, round[s].peakOverFile);
    }
    const Step median{qx::bench::Median(ms), qx::bench::Median(pauses), worst.peakOverFile};
    std::printf("    %-28s %8.0f ms (%5.2fx wc -l)   longest pause %5.0f ms   "
                "peak %.2fx the file\n",
                kStepNames[s], median.ms, median.ms / floorMs, median.longestPauseMs,
                median.peakOverFile);
    // Switching back to viewing holds no more memory than the editor had.
    ok = ok && (s == kToViewing ? median.longestPauseMs < 1000 : Within(median));
  }
  std::fflush(stdout);
  return ok;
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
