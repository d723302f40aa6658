// Filling a contents window, Mark All and Unmark All, for 10,000 and 100,000
// members in one run, with the growth from the one to the other (the target
// is at most 12x each). The fill runs in turn with "sort" of the same lines
// (its floor: the fill's main work is the sort), five times; the figures
// are medians. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/contents_fill_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/qt_subsystem_wiring.h"
#include "bench_support.h"
#include "contents/contents_window.h"
#include "frame/frame_state.h"
#include "frame/work_directory.h"
#include "platform/qt_desktop.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qx::ContentsWindow;

struct Figures {
  double fill = 0, markAll = 0, unmarkAll = 0;
};

// A listing of `count` members in folders, in shuffled order, as archivers list them.
qx::ArcEntryList Listing(std::size_t count) {
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  qx::ArcEntryList entries;
  entries.reserve(count * 64);
  for (std::size_t i : order) {
    const std::string name =
        "dir" + std::to_string(i % 97) + "/member " + std::to_string(i) + ".txt";
    entries.add(qx::ListingWords{name, std::to_string(i * 3), "2024-05-01 12:00",
                                 std::to_string(i * 7)});
  }
  return entries;
}

double Elapsed(QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

Figures Measure(const qx::ContentsDoors& doors, std::size_t count) {
  qx::OpenRequest request;
  request.path = "bench.zip";
  request.arcType = qx::ArcType{};
  request.entries = Listing(count);
  Figures figures;
  QElapsedTimer timer;
  timer.start();
  auto* window = new ContentsWindow(doors, request, nullptr, false);
  window->show();
  while (window->record().shownCount() != count) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  figures.fill = Elapsed(timer);

  timer.restart();
  window->runCommand(ContentsWindow::kMarkAll);
  QCoreApplication::processEvents();
  figures.markAll = Elapsed(timer);
  if (window->record().markedCount() != count) std::fprintf(stderr, "Mark All fell short\n");

  timer.restart();
  window->runCommand(ContentsWindow::kUnmarkAll);
  QCoreApplication::processEvents();
  figures.unmarkAll = Elapsed(timer);
  delete window;
  return figures;
}

struct PairedFigures {
  Figures median;
  double sortMs = 0;  // the floor
};

// The fill in turn with "sort" of the same lines: the machine is shared, and
// a neighbour's load then falls on both alike.
PairedFigures Paired(const qx::ContentsDoors& doors, std::size_t count, const fs::path& dir) {
  const fs::path lines = dir / ("lines-" + std::to_string(count));
  {
    std::ofstream out(lines);
    for (const qx::ArcEntry entry : Listing(count)) out << entry.line << '\n';
  }
  const std::string sort = "LC_ALL=C sort " + lines.string() + " >/dev/null";
  std::vector<double> marks, unmarks;
  const qx::bench::Paired fill = qx::bench::MeasurePaired(
      [&] { return 1000 * qx::bench::SecondsOfCommand(sort); },
      [&] {
        const Figures f = Measure(doors, count);
        marks.push_back(f.markAll);
        unmarks.push_back(f.unmarkAll);
        return f.fill;
      });
  return {{fill.subject, qx::bench::Median(marks), qx::bench::Median(unmarks)}, fill.floor};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qx::test::Sandbox box;
  qx::TheWorkDirectory().name = (box.dir.path() / "Z$").string();
  std::filesystem::create_directories(qx::TheWorkDirectory().name);
  qx::QtDesktop desktop;
  const qx::SubsystemWiring wiring(desktop);
  Measure(wiring.doors(), 1000);  // warms up the font and style caches
  const PairedFigures smallRun = Paired(wiring.doors(), 10000, box.dir.path());
  const PairedFigures largeRun = Paired(wiring.doors(), 100000, box.dir.path());
  const Figures& small = smallRun.median;
  const Figures& large = largeRun.median;
  std::printf("%s\n", qx::bench::MachineLine().c_str());
  std::printf("%-10s %12s %12s %8s\n", "", "10,000 (ms)", "100,000 (ms)", "ratio");
  std::printf("%-10s %12.1f %12.1f %7.1fx\n", "sort", smallRun.sortMs, largeRun.sortMs,
              largeRun.sortMs / smallRun.sortMs);
  std::printf("%-10s %12.1f %12.1f %7.1fx\n", "fill", small.fill, large.fill,
              large.fill / small.fill);
  std::printf("%-10s %12.1f %12.1f %7.1fx\n", "Mark All", small.markAll, large.markAll,
              large.markAll / small.markAll);
  std::printf("%-10s %12.1f %12.1f %7.1fx\n", "Unmark All", small.unmarkAll, large.unmarkAll,
              large.unmarkAll / small.unmarkAll);
  std::printf("fill against sort: %.2fx at 10,000, %.2fx at 100,000\n",
              small.fill / smallRun.sortMs, large.fill / largeRun.sortMs);
  return 0;
}
