// Filling the master window's file list from a directory of 100,000 files,
// with and without information lines, with one mask and with a list of three,
// beside "ls -l" of the same directory in the same run; then the same for
// 1,000,000 files with the growth from the one to the other. The targets: at
// most 1.5x "ls -l", and at most 12x from 100,000 to 1,000,000. Each fill
// and "ls -l" run in turn five times; the figures are medians; "stall" is
// the longest the window's event loop went without turning during a fill
// (it repaints meanwhile). Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/master_fill_bench [--no-million]
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/qt_subsystem_wiring.h"
#include "bench_support.h"
#include "frame/frame_state.h"
#include "master/master_window.h"
#include "platform/qt_desktop.h"
#include "platform/shell_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qx::MasterWindow;

constexpr int kTickMs = 10;

struct Fill {
  double ms = 0;
  double stallMs = 0;
};

double Elapsed(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// `count` empty files with names of mixed case and three extensions.
void MakeFiles(const fs::path& dir, std::size_t count) {
  fs::create_directories(dir);
  static const char* const kExtensions[] = {".txt", ".DAT", ".log"};
  char name[64];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "%s%07zu%s", i % 2 ? "File" : "data",
                  (i * 7919) % count, kExtensions[i % 3]);
    const int fd = open((dir / name).c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) close(fd);
  }
}

double LsLongMs(const fs::path& dir) {
  return 1000 * qx::bench::SecondsOfCommand(
                    "ls -l " + qx::ShellCommand().addWord(dir.string()).text() + " > /dev/null");
}

// Waits as the window would, idle between events.
void WaitForFill(MasterWindow& window) {
  while (window.filling()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents();
}

// One fill of the window's list, from the command to the list shown.
Fill FillOnce(MasterWindow& window, std::size_t expected) {
  QElapsedTimer timer, sinceTick;
  double stall = 0;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    stall = std::max(stall, Elapsed(sinceTick) - kTickMs);
    sinceTick.restart();
  });
  tick.start(kTickMs);
  timer.start();
  sinceTick.start();
  window.runCommand(MasterWindow::kRescan);
  WaitForFill(window);
  const Fill fill{Elapsed(timer), stall};
  if (window.record().listedCount != expected)
    std::fprintf(stderr, "listed %u of %zu\n", window.record().listedCount, expected);
  return fill;
}

// Fills in turn with "ls -l" of the same directory: the median fill, the
// median "ls -l" and the longest stall.
Fill Paired(MasterWindow& window, const fs::path& dir, std::size_t expected, double& lsMs) {
  double stall = 0;
  const qx::bench::Paired p = qx::bench::MeasurePaired([&] { return LsLongMs(dir); }, [&] {
    const Fill f = FillOnce(window, expected);
    stall = std::max(stall, f.stallMs);
    return f.ms;
  });
  lsMs = p.floor;
  return {p.subject, stall};
}

struct Case {
  const char* name;
  bool info;
  const char* mask;
};
constexpr Case kCases[] = {{"names, one mask", false, "*"},
                           {"names, three masks", false, "*.txt;*.dat;*.log"},
                           {"info, one mask", true, "*"},
                           {"info, three masks", true, "*.txt;*.dat;*.log"}};

void MeasureDirectory(const qx::MasterDoors& doors, const fs::path& dir, std::size_t count,
                      double results[4], double stalls[4], double ls[4]) {
  fs::current_path(dir);
  qx::Settings& settings = qx::TheFrame().settings;
  for (int c = 0; c < 4; ++c) {
    settings.showFileInfo = kCases[c].info;
    settings.fileMask = kCases[c].mask;
    MasterWindow window(doors);
    window.show();
    WaitForFill(window);
    const Fill fill = Paired(window, dir, count, ls[c]);
    results[c] = fill.ms;
    stalls[c] = fill.stallMs;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool million = !(argc > 1 && std::strcmp(argv[1], "--no-million") == 0);
  qx::test::Sandbox box;
  qx::QtDesktop desktop;
  const qx::SubsystemWiring wiring(desktop);
  qx::TheFrame().settings.archivesOnly = false;

  const std::size_t counts[2] = {100000, 1000000};
  double fills[2][4] = {}, stalls[2][4] = {}, ls[2][4] = {};
  for (int size = 0; size < (million ? 2 : 1); ++size) {
    const fs::path dir = box.dir.path() / ("files" + std::to_string(counts[size]));
    MakeFiles(dir, counts[size]);
    MeasureDirectory(wiring.doors(), dir, counts[size], fills[size], stalls[size], ls[size]);
  }
  std::printf("%s\n", qx::bench::MachineLine().c_str());
  for (int size = 0; size < (million ? 2 : 1); ++size) {
    std::printf("%zu files:\n", counts[size]);
    for (int c = 0; c < 4; ++c)
      std::printf("  %-20s %8.0f ms against ls -l %6.0f ms = %5.2fx  stall %4.0f ms\n",
                  kCases[c].name, fills[size][c], ls[size][c], fills[size][c] / ls[size][c],
                  stalls[size][c]);
  }
  if (million) {
    std::printf("growth from 100,000 to 1,000,000:\n");
    for (int c = 0; c < 4; ++c)
      std::printf("  %-20s %5.1fx\n", kCases[c].name, fills[1][c] / fills[0][c]);
  }
  return 0;
}
