// The time from opening an archive to the first screen of its members in the
// contents window (target: 0.3 s at a million members), and to the whole
// sorted list (target: at most 1.2x "qx --list" of it, run in turn five
// times; the figures are medians), with the shipped ARCHIVER.BB2. The peak
// memory counts the list output kept in a memory file apart. Run by hand:
//   QT_QPA_PLATFORM=offscreen QX_BINARY=build/bin/qx build/bench/contents_first_screen_bench ARCHIVE...
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/qt_subsystem_wiring.h"
#include "archiver/archiver_file.h"
#include "archiver/archivers.h"
#include "bench_support.h"
#include "contents/contents_window.h"
#include "frame/work_directory.h"
#include "platform/qt_desktop.h"
#include "platform/shell_command.h"
#include "support/contents_windows.h"
#include "support/temp_dir.h"

namespace {

struct Run {
  double firstScreen = -1;
  std::size_t firstCount = 0;
  std::size_t members = 0;
  long memoryFilesKb = 0;  // the most the kept list output held meanwhile
};

// One opening of the archive, to the whole list sorted and shown.
double OpenOnce(const qx::ContentsDoors& doors, const std::string& archive, Run& run) {
  QElapsedTimer timer;
  run = {};
  QTimer watch;
  watch.setInterval(1);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    run.memoryFilesKb = std::max(run.memoryFilesKb, qx::bench::MemoryFilesKb());
    qx::ContentsWindow* w = qx::test::ShownContentsWindow();
    if (run.firstScreen >= 0 || !w || w->record().shownCount() == 0) return;
    w->repaint();
    run.firstScreen = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    run.firstCount = w->record().shownCount();
  });
  qx::OpenRequest request;
  request.path = archive;
  timer.start();
  watch.start();
  QWidget* opened = qx::OpenArchive(doors, request, true);
  const double whole = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  watch.stop();
  auto* window = qobject_cast<qx::ContentsWindow*>(opened);
  run.members = window ? window->record().shownCount() : 0;
  delete opened;
  return whole;
}

// The window's whole fill in turn with "qx --list" of the same archive.
void Measure(const qx::ContentsDoors& doors, const std::string& archive, const char* qx) {
  const std::string list =
      qx::ShellCommand().addWord(qx).addWord("--list").addWord(archive).text() + " >/dev/null 2>&1";
  std::vector<double> firstScreens;
  Run run;
  long memoryFilesKb = 0;
  qx::bench::ResetPeak();
  const qx::bench::Paired whole = qx::bench::MeasurePaired(
      [&] { return qx::bench::SecondsOfCommand(list); },
      [&] {
        const double seconds = OpenOnce(doors, archive, run);
        firstScreens.push_back(run.firstScreen);
        memoryFilesKb = std::max(memoryFilesKb, run.memoryFilesKb);
        return seconds;
      });
  std::printf("%-24s first screen %.3f s (%zu members shown) | whole list %s, %zu members | "
              "peak %ld MB + kept output %ld MB\n",
              std::filesystem::path(archive).filename().c_str(), qx::bench::Median(firstScreens),
              run.firstCount, qx::bench::PairedText(whole, "qx --list").c_str(), run.members,
              qx::bench::StatusKb("VmHWM:") / 1024, memoryFilesKb / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qx::test::Sandbox box;
  std::filesystem::copy_file(qx::test::ShippedArchiverFile(), box.dir.path() / "ARCHIVER.BB2");
  box.env.set("DPATH", box.dir.str());
  qx::TheWorkDirectory().name = (box.dir.path() / "Z$").string();
  std::filesystem::create_directories(qx::TheWorkDirectory().name);
  qx::QtDesktop desktop;
  if (qx::LoadArchivers(qx::TheArchivers().arcTypes, desktop) != 0) return 1;
  const qx::SubsystemWiring wiring(desktop);
  const char* qx = std::getenv("QX_BINARY");
  if (!qx) {
    std::fprintf(stderr, "QX_BINARY names the qx program, whose --list is the floor\n");
    return 1;
  }
  std::printf("%s\n", qx::bench::MachineLine().c_str());
  for (int i = 1; i < argc; ++i)
    Measure(wiring.doors(), std::filesystem::absolute(argv[i]), qx);
  return 0;
}
