// A grep search over a generated tree (20,000 files, 200 MB, six levels deep;
// the file count and size scale with the arguments) for a fixed string
// without case, beside `grep -r -F -i -c` on the same tree. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/grep_search_bench [files [megabytes]]
// The tree is made once under $TMPDIR (or /tmp) and kept for later runs. grep
// and QX run in turn five times (the machine may be shared); the figures are
// medians.
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QKeyEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

#include "bench_support.h"
#include "grep/grep_search.h"
#include "grep/grep_window.h"
#include "grep/qt_grep_list_model.h"
#include "platform/qt_desktop.h"
#include "support/launch_windows_double.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNeedle = "quantum_Flux";

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time of the whole process, all threads, user and system.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Files spread over three subdirectories per level, six levels deep; lines
// of words, now and then one with the needle in mixed case.
fs::path MakeTree(unsigned files, unsigned long long bytes) {
  const char* tmp = std::getenv("TMPDIR");
  const fs::path root = fs::path(tmp ? tmp : "/tmp") /
                        ("qx_grep_bench_" + std::to_string(files) + "_" + std::to_string(bytes >> 20));
  if (fs::exists(root / ".complete")) return root;
  fs::remove_all(root);
  const char* words[] = {"alpha", "beta",  "gamma", "delta", "epsilon", "zeta", "eta",
                         "theta", "iota",  "kappa", "lambda", "mu",     "Quantum", "flux"};
  const unsigned long long perFile = bytes / files;
  unsigned seed = 12345;
  for (unsigned i = 0; i < files; ++i) {
    fs::path directory = root;
    for (unsigned level = 0, n = i; level < 6; ++level, n /= 3) directory /= "d" + std::to_string(n % 3);
    fs::create_directories(directory);
    std::ofstream out(directory / ("f" + std::to_string(i) + ".txt"), std::ios::binary);
    std::string text;
    while (text.size() < perFile) {
      std::string line;
      while (line.size() < 70) {
        seed = seed * 1103515245 + 12345;
        line += words[(seed >> 16) % 14];
        line += ' ';
      }
      if ((seed >> 8) % 97 == 0) line += (seed & 1) ? "QUANTUM_FLUX" : "quantum_flux";
      text += line + "\n";
    }
    out << text;
  }
  std::ofstream(root / ".complete");
  return root;
}

struct CountingSink : qx::GrepSink {
  void fileStarted(std::uint32_t, const std::string&) override {}
  void cannotOpen(const std::string&) override {}
  void lineReached(std::uint32_t) override {}
  void fileFound(const std::string&) override { ++files; }
  void lineFound(const std::string&) override { ++lines; }
  bool stopRequested() override { return false; }
  unsigned long files = 0, lines = 0;
  double cpu = 0;
};

double TimeGrepTool(const fs::path& root) {
  const std::string command =
      "LC_ALL=C.UTF-8 grep -r -F -i -c '" + std::string(kNeedle) + "' '" + root.string() + "' >/dev/null";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "grep failed\n");
  return Seconds(start);
}

double TimeSearch(const fs::path& root, CountingSink& sink, qx::GrepRequest& request) {
  request = {};
  request.masks = (root / "*").string();
  request.pattern = kNeedle;
  request.absolute = true;
  request.subdirectories = true;
  const auto start = std::chrono::steady_clock::now();
  const double cpu = CpuSeconds();
  qx::RunGrep(request, sink);
  sink.cpu = CpuSeconds() - cpu;
  return Seconds(start);
}

// Counts the paints of a widget.
class PaintCount : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

struct WindowRun {
  double seconds = 0;      // from Search to the end of the search
  double cpu = 0;          // processor time meanwhile, both threads
  double longestGap = 0;   // longest time the event loop did not run a 1 ms timer
  int paints = 0;          // paints of the lines list meanwhile
  int files = 0, lines = 0;
};

// Runs a search through the window; with `stopAfterMs` presses Escape then.
WindowRun RunInWindow(qx::GrepWindow& window, const fs::path& root, int stopAfterMs = -1) {
  WindowRun run;
  PaintCount count;
  window.linesList()->viewport()->installEventFilter(&count);
  QElapsedTimer sinceTick, clock;
  QEventLoop loop;
  QTimer ticker;
  ticker.setInterval(1);
  bool stopped = false;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    run.longestGap = std::max(run.longestGap, sinceTick.nsecsElapsed() / 1e9);
    sinceTick.restart();
    if (!window.running()) return loop.quit();
    if (stopAfterMs >= 0 && !stopped && clock.elapsed() >= stopAfterMs) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(window.linesList(), &escape);
      clock.restart();
      stopped = true;
    }
  });
  window.fileField()->setText(QString::fromStdString((root / "*").string()));
  window.searchField()->setText(kNeedle);
  window.absoluteBox()->setChecked(true);
  window.subdirectoriesBox()->setChecked(true);
  clock.start();
  sinceTick.start();
  ticker.start();
  const double cpu = CpuSeconds();
  window.button(qx::GrepWindow::kSearch)->click();
  loop.exec();
  run.cpu = CpuSeconds() - cpu;
  run.seconds = clock.nsecsElapsed() / 1e9;
  ticker.stop();
  window.linesList()->viewport()->removeEventFilter(&count);
  run.paints = count.paints;
  run.files = window.filesModel()->rowCount();
  run.lines = window.linesModel()->rowCount() - run.files;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const unsigned files = argc > 1 ? std::stoul(argv[1]) : 20000;
  const unsigned long long megabytes = argc > 2 ? std::stoull(argv[2]) : 200;
  const fs::path root = MakeTree(files, megabytes << 20);
  TimeGrepTool(root);  // both start from a warm cache
  CountingSink sink;
  qx::GrepRequest request;
  std::vector<double> cpu;
  const qx::bench::Paired search = qx::bench::MeasurePaired(
      [&] { return TimeGrepTool(root); },
      [&] {
        sink = {};
        const double s = TimeSearch(root, sink, request);
        cpu.push_back(sink.cpu);
        return s;
      });
  std::printf("%s\n", qx::bench::MachineLine().c_str());
  std::printf("tree %s: %u files, %llu MB\n", root.c_str(), request.filesSearched, megabytes);
  std::printf("search thread:    %s (%.3f s processor), %lu files and %lu lines found, "
              "%u lines read\n",
              qx::bench::PairedText(search, "grep -r -F -i -c").c_str(), qx::bench::Median(cpu),
              sink.files, sink.lines - sink.files, request.linesRead);

  qx::QtDesktop desktop;
  qx::test::LaunchWindowsDouble launch;
  qx::GrepWindow* window = qx::OpenGrepWindow(desktop, launch, root.string());
  WindowRun whole;
  double longestGap = 0;
  const qx::bench::Paired inWindow = qx::bench::MeasurePaired(
      [&] { return TimeGrepTool(root); },
      [&] {
        whole = RunInWindow(*window, root);
        longestGap = std::max(longestGap, whole.longestGap);
        return whole.seconds;
      });
  std::printf("through the window: %s (%.3f s processor), %d files and %d lines listed; "
              "event loop busy at most %.0f ms at a stretch, lines list painted %d times\n",
              qx::bench::PairedText(inWindow, "grep -r -F -i -c").c_str(), whole.cpu, whole.files,
              whole.lines, longestGap * 1000, whole.paints);
  const int stopAfter = static_cast<int>(whole.seconds * 1000 / 2);
  const WindowRun stopped = RunInWindow(*window, root, stopAfter);
  std::printf("Escape after %d ms: the search ended %.1f ms later with %d files and %d lines "
              "kept (\"%s\")\n",
              stopAfter, stopped.seconds * 1000, stopped.files, stopped.lines,
              window->statusField()->text().toUtf8().constData());
  delete window;
  return 0;
}
