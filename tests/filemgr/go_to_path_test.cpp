// GoToPath and Disk Info on the real file system.
#include "filemgr/go_to_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "filemgr/directory_op.h"
#include "filemgr/disk_info.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// The cases share one tree made just below: root is the sandbox's w, holding Dir, Dir/sub and
// Dir/File.txt. Each case gives the typed path, the result kind GoToPath must return, the
// directory it must show and, for a file, the file's full path.
TEST(GoToPathTest, DirectoriesFilesAndUnreachablePaths) {
  test::Sandbox box;
  // canonical resolves any links in the sandbox path, so the expected strings are in the same
  // resolved form as the directories GoToPath reports.
  const std::string root = fs::canonical(box.dir.path()).string() + "/w";
  // Resolved the same way because the "~" case expects exactly this string as its directory.
  const std::string home = fs::canonical(std::getenv("HOME")).string();
  fs::create_directories(root + "/Dir/sub");
  box.dir.write("w/Dir/File.txt", "x");
  struct Case {
    std::string path;
    int result;
    std::string directory, file;
  } cases[] = {
      {"", kPathIsDirectory, root, ""},
      {"Dir", kPathIsDirectory, root + "/Dir", ""},
      {"Dir/", kPathIsDirectory, root + "/Dir", ""},
      {"Dir/sub", kPathIsDirectory, root + "/Dir/sub", ""},
      {"Dir/sub/..", kPathIsDirectory, root + "/Dir", ""},
      {"~", kPathIsDirectory, home, ""},
      {"/", kPathIsDirectory, "/", ""},
      {"Dir/File.txt", kPathIsFile, root + "/Dir", root + "/Dir/File.txt"},
      {"dir/file.txt", kPathUnreachable, root, ""},  // case is kept
      {"New.txt", kPathIsFile, root, root + "/New.txt"},
      {"/Nofile", kPathIsFile, "/", "/Nofile"},
      {"missing/x", kPathUnreachable, root, ""},
  };
  for (const Case& c : cases) {
    // Each failure is labelled with the typed path of its case.
    SCOPED_TRACE(c.path);
    // The expectations show the rule: a missing last name in an existing directory counts as a
    // file to go to (New.txt, /Nofile), while a missing directory on the way is unreachable and
    // leaves the directory at root. Name case is not folded, so "dir/file.txt" is unreachable.
    const GoToPathOutcome out = GoToPath(root, c.path);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.directory, c.directory);
    EXPECT_EQ(out.file, c.file);
  }
  // The loop's last case was unreachable, so this call is what sets the directory that
  // LastVisitedDirectory reports for the mount point holding root.
  GoToPath(root, "Dir/sub");
  EXPECT_EQ(LastVisitedDirectory(MountPointOf(root)), root + "/Dir/sub");
  // A path inside "Z$/Z$.3" is mapped back to root, while "Z$x" is returned unchanged.
  EXPECT_EQ(LeaveWorkDirectory(root + "/Z$/Z$.3"), root);
  EXPECT_EQ(LeaveWorkDirectory(root + "/Z$x"), root + "/Z$x");
}

TEST(DiskInfoTest, ShowsTypeSizesInGiBAndAnOkButtonAndNothingForNoMount) {
  test::ScriptedDesktop desktop;
  OperationRequest request;
  // /proc/self lies on the proc file system, whose statistics report no blocks, so the sizes below
  // print as 0.00 GiB and 0%.
  request.currentDirectory = "/proc/self";
  ShowDiskInfo(desktop, 1, request);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  // rfind with position 0 only matches at the start, so this checks a prefix; the Vol field after
  // it is not pinned.
  EXPECT_EQ(desktop.boxes[0].text.rfind("Disk info /proc:\n\nFile system: proc\nVol: ", 0), 0u)
      << desktop.boxes[0].text;
  EXPECT_NE(desktop.boxes[0].text.find("\nSize: 0.00 GiB\nUsed: 0.00 GiB (0%)\nAvailable: "),
            std::string::npos)
      << desktop.boxes[0].text;
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Information);
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Ok);

  // A drive naming no mount makes ShowDiskInfo show nothing, so the count of boxes stays at one.
  request.drive = "/no/such/mount";
  ShowDiskInfo(desktop, 1, request);
  EXPECT_EQ(desktop.boxes.size(), 1u);
}

TEST(DiskInfoTest, PercentUsedCountsRootsReserveAsUsedAndRoundsUp) {
  struct Case {
    std::uint64_t units, free, available, percent;
  } cases[] = {
      {0, 0, 0, 0},          // no units (proc, sysfs)
      {100, 100, 100, 0},    // empty
      {100, 0, 0, 100},      // full
      {1000, 500, 450, 53},  // 500 used of the 950 a user can have: 52.6 -> 53
      {300, 200, 200, 34},   // 33.3 -> 34
  };
  for (const Case& c : cases) {
    DiskFigures figures;
    figures.units = c.units;
    figures.unitsFree = c.free;
    figures.unitsAvailable = c.available;
    // Each case sets only the three unit counts; with zero units the expected result is 0, not a
    // division by zero.
    EXPECT_EQ(PercentUsed(figures), c.percent) << c.units << " " << c.free << " " << c.available;
  }
  EXPECT_EQ(InGiB(0), "0.00");
  // InGiB takes bytes: 3 << 29 is 1.5 times 2^30, printed with two decimals as "1.50".
  EXPECT_EQ(InGiB(3ull << 29), "1.50");
  // Whole numbers keep the two decimals too: 500 << 30 bytes gives "500.00".
  EXPECT_EQ(InGiB(500ull << 30), "500.00");
}

}  // namespace
}  // namespace qx
