// EnsureDirectory on real paths: ready, created after asking, declined, a file
// in the way, and a creation that fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "filemgr/ensure_directory.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// One ScriptedDesktop serves every call, so boxes.back() is always the box of the latest call.
TEST(EnsureDirectoryTest, ExistingMissingDeclinedAndBlocked) {
  test::Sandbox box;
  test::ScriptedDesktop desktop;
  const std::string root = box.dir.str();

  // An existing directory is ready at once, with no box.
  EXPECT_EQ(EnsureDirectory(desktop, 0, root, true), kDirectoryReady);
  EXPECT_TRUE(desktop.boxes.empty());

  const std::string deep = root + "/a/b/c";
  desktop.answers = {Answer::No};
  // No to the creation question declines and makes nothing.
  EXPECT_EQ(EnsureDirectory(desktop, 0, deep, true), kDirectoryDeclined);
  EXPECT_FALSE(fs::exists(deep));
  desktop.answers = {Answer::Yes};
  // Yes creates all three missing levels at once.
  EXPECT_EQ(EnsureDirectory(desktop, 0, deep, true), kDirectoryReady);
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_EQ(desktop.boxes.back().text, "Directory \"" + deep + "\" doesn't exist.  Create it?");

  // Without asking, and "~" standing for the home directory.
  EXPECT_EQ(EnsureDirectory(desktop, 0, "~/made", false), kDirectoryReady);
  // The sandbox's home sits at root/home, so "~/made" lands there; false means no question is
  // asked.
  EXPECT_TRUE(fs::is_directory(root + "/home/made"));

  box.dir.write("file", "x");
  // A file at the path gives kNotADirectory and a box with Cancel only.
  EXPECT_EQ(EnsureDirectory(desktop, 0, root + "/file", true), kNotADirectory);
  EXPECT_EQ(desktop.boxes.back().text, "\"" + root + "/file\" exists and isn't a directory.");
  EXPECT_EQ(desktop.boxes.back().buttons, Buttons::Cancel);

  desktop.answers = {Answer::Yes};
  // Creating under a file fails with ENOTDIR, reported as a warning.
  EXPECT_EQ(EnsureDirectory(desktop, 0, root + "/file/below", true), kDirectoryNotMade);
  EXPECT_EQ(desktop.boxes.back().text,
            "Creation of \"" + root + "/file/below\" failed:  Not a directory");
  EXPECT_EQ(desktop.boxes.back().icon, Icon::Warning);
}

}  // namespace
}  // namespace qx
