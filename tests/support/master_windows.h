#pragma once
// Master windows in window tests: the sandbox prepared as they want it, and a
// window opened on a directory, waited for until its file list is filled.
#include <QtTest>
#include <filesystem>

#include "archiver/archivers.h"
#include "archiver/shipped_archivers.h"
#include "contents/contents_doors.h"
#include "frame/frame_state.h"
#include "master/master_window.h"
#include "support/contents_windows.h"
#include "support/temp_dir.h"

namespace qx::test {

constexpr int kMasterFillWaitMs = 20000;

// The shipped archivers loaded, the work directory in `box`, the directory
// `listed` made, and every file shown by its name alone; false when the
// archivers did not load.
inline bool PrepareMasterWork(Sandbox& box, Desktop& desktop,
                              const std::filesystem::path& listed) {
  UseShippedArchivers(box);
  PrepareContentsWork(box.dir.path());
  std::filesystem::create_directories(listed);
  if (LoadArchivers(TheArchivers().arcTypes, desktop) != 0) return false;
  TheFrame().settings.archivesOnly = false;
  TheFrame().settings.showFileInfo = false;
  return true;
}

// A master window started in `directory`, shown, once its file list is
// filled; none when it did not show or fill.
inline MasterWindow* OpenMasterWindow(const ContentsDoors& doors,
                                      const std::filesystem::path& directory) {
  std::filesystem::current_path(directory);
  auto* window = new MasterWindow(MasterDoors{doors});
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return nullptr;
  if (!QTest::qWaitFor([&] { return !window->filling(); }, kMasterFillWaitMs)) return nullptr;
  return window;
}

}  // namespace qx::test
