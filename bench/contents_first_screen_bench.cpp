// The time from opening an archive to the first screen of its members in the
// contents window (target: 0.3 s at a million members), and to the whole
// sorted list, with the shipped ARCHIVER.BB2. Run by hand:
//   QT_QPA_PLATFORM=offscreen QX_BINARY=build/bin/qx build/bench/contents_first_screen_bench ARCHIVE...
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "app/qt_subsystem_wiring.h"
#include "archiver/archiver_file.h"
#include "archiver/archivers.h"
#include "bench_support.h"
#include "contents/contents_window.h"
#include "frame/work_directory.h"
#include "platform/qt_desktop.h"
#include "support/contents_windows.h"
#include "support/temp_dir.h"

namespace {

void Measure(const qx::ContentsDoors& doors, const std::string& archive) {
  QElapsedTimer timer;
  double firstScreen = -1;
  std::size_t firstCount = 0;
  QTimer watch;
  watch.setInterval(1);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    qx::ContentsWindow* w = qx::test::ShownContentsWindow();
    if (firstScreen >= 0 || !w || w->record().shownCount() == 0) return;
    w->repaint();
    firstScreen = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    firstCount = w->record().shownCount();
  });
  qx::OpenRequest request;
  request.path = archive;
  timer.start();
  watch.start();
  QWidget* opened = qx::OpenArchive(doors, request, true);
  const double whole = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  watch.stop();
  auto* window = qobject_cast<qx::ContentsWindow*>(opened);
  std::printf("%-40s first screen %.3f s (%zu members shown) | whole list %.2f s, %zu members | "
              "peak %ld MB\n",
              std::filesystem::path(archive).filename().c_str(), firstScreen, firstCount, whole,
              window ? window->record().shownCount() : 0, qx::bench::StatusKb("VmHWM:") / 1024);
  delete opened;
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
  for (int i = 1; i < argc; ++i) Measure(wiring.doors(), std::filesystem::absolute(argv[i]));
  return 0;
}
