// The window directories "Z$.<n>": numbering, making, emptying and removal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "contents/window_directory.h"
#include "frame/file_search.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

TEST(WindowDirectoryTest, NumberedMadeEmptiedAndRemovedWhole) {
  test::Sandbox box;
  const std::string work = box.dir.str() + "/Z$";
  const std::string first = NextWindowDirectory(work);
  const std::string second = NextWindowDirectory(work);
  ASSERT_EQ(first.substr(0, work.size() + 3), work + "/Z$");
  EXPECT_EQ(std::stol(second.substr(work.size() + 4)), std::stol(first.substr(work.size() + 4)) + 1);

  box.dir.write("Z$/" + fs::path(first).filename().string() + "/left.txt", "old");
  fs::permissions(first, fs::perms::owner_all);
  ASSERT_TRUE(PrepareWindowDirectory(first));
  EXPECT_EQ(fs::status(first).permissions(), fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(first));
  ASSERT_TRUE(PrepareWindowDirectory(second));

  // Members extracted with their directories, and a link that must not be followed.
  box.dir.write("keep/precious", "x");
  fs::create_directories(first + "/a/b");
  box.dir.write(fs::path(first).lexically_relative(box.dir.path()).string() + "/a/b/c", "y");
  fs::create_directory_symlink(box.dir.path() / "keep", first + "/link");
  EXPECT_TRUE(RemoveWindowDirectory(first));
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
  EXPECT_TRUE(fs::exists(box.dir.path() / "keep/precious"));

  // Standing inside it does not keep it.
  ASSERT_EQ(chdir(second.c_str()), 0);
  EXPECT_TRUE(RemoveWindowDirectory(second));
  EXPECT_FALSE(fs::exists(second));
}

// Something planted in the work directory under a window directory's name (a
// link above all, or a directory others may write to) is never followed or
// emptied: the window passes that number by.
TEST(WindowDirectoryTest, APlantedNameIsPassedByNeverEmptied) {
  test::Sandbox box;
  const std::string work = box.dir.str() + "/Z$";
  fs::create_directories(work);
  const fs::path outside = box.dir.path() / "outside";
  box.dir.write("outside/precious", "x");

  const std::string planted = NextWindowDirectory(work);
  fs::create_directory_symlink(outside, planted);
  EXPECT_FALSE(PrepareWindowDirectory(planted));
  const std::string foreign = NextWindowDirectory(work);
  fs::create_directory(foreign);
  fs::permissions(foreign, fs::perms::all);
  box.dir.write(fs::path(foreign).lexically_relative(box.dir.path()).string() + "/theirs", "x");
  EXPECT_FALSE(PrepareWindowDirectory(foreign));

  const long number = std::stol(foreign.substr(work.size() + 4));
  fs::create_directory_symlink(outside, work + "/Z$." + std::to_string(number + 1));
  const std::string made = MakeWindowDirectory(work);
  EXPECT_EQ(made, work + "/Z$." + std::to_string(number + 2));
  EXPECT_EQ(fs::symlink_status(made).permissions(), fs::perms::owner_all);

  EXPECT_TRUE(RemoveWindowDirectory(made));
  EXPECT_FALSE(RemoveWindowDirectory(planted));
  EXPECT_TRUE(fs::exists(outside / "precious"));
  EXPECT_TRUE(fs::exists(fs::path(foreign) / "theirs"));
}

// Without a work directory (one not made, or removed) there is no window
// directory, never one at the file system's root or in the current directory.
TEST(WindowDirectoryTest, NoneWithoutAWorkDirectory) {
  EXPECT_EQ(MakeWindowDirectory(""), "");
  test::Sandbox box;
  EXPECT_EQ(MakeWindowDirectory(box.dir.str() + "/gone/Z$"), "");
}

}  // namespace
}  // namespace qx
