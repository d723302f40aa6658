/*
 * Tests the file lookups. FindOnEnvPath searches the directories of a colon-separated variable,
 * and FindProgramOnPath searches PATH as a shell would. LocateFile and QxFileLocation find QX's
 * control files along DPATH, then the config directory, then the data directories, never relative
 * to the working directory. Each test runs in a sandbox whose environment it sets. The test's
 * comment says the control files hold commands, which is why files planted relative to the working
 * directory are never taken.
 */
#include "frame/file_search.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

class FileSearch : public ::testing::Test {
 protected:
  // PATH points nowhere so the real PATH cannot supply files. XDG_DATA_DIRS lists two sandbox
  // directories, in that order, for the fallback search.
  FileSearch() {
    sandbox.env.set("PATH", "/nonexistent");
    sandbox.env.set("XDG_DATA_DIRS", root("data-dirs/one") + ":" + root("data-dirs/two"));
  }
  std::string root(const std::string& relative) const {
    return (sandbox.dir.path() / relative).string();
  }
  test::Sandbox sandbox;
};

TEST_F(FileSearch, FindOnEnvPathSkipsEmptyAndOverlongElements) {
  sandbox.dir.write("dir/target", "");
  sandbox.dir.write("dir2/target", "");
  const std::string overlong = "/" + std::string(1100, 'x');
  // Two empty elements and a 1101-character element come first and must be skipped. Then "dir/"
  // with a trailing slash, which must not give a doubled slash in the result.
  sandbox.env.set("QXTEST_PATH", "::" + overlong + ":" + root("dir") + "/:" + root("dir2"));
  EXPECT_EQ(FindOnEnvPath("QXTEST_PATH", "target"), root("dir") + "/target");
  EXPECT_EQ(FindOnEnvPath("QXTEST_PATH", "absent"), std::nullopt);
  // An empty name finds nothing, even though each directory itself exists.
  EXPECT_EQ(FindOnEnvPath("QXTEST_PATH", ""), std::nullopt);
  sandbox.env.unset("QXTEST_PATH");
  // An unset variable gives no result rather than searching the working directory.
  EXPECT_EQ(FindOnEnvPath("QXTEST_PATH", "target"), std::nullopt);
}

TEST_F(FileSearch, FindOnEnvPathFindsDirectoriesToo) {
  fs::create_directories(sandbox.dir.path() / "dir/subdir");
  sandbox.env.set("QXTEST_PATH", root("dir"));
  EXPECT_EQ(FindOnEnvPath("QXTEST_PATH", "subdir"), root("dir") + "/subdir");
}

// "a/tool" is a directory and "b/tool" is not executable, so only "c/tool", with owner rwx, can
// run.
TEST_F(FileSearch, ProgramsAreFoundAsTheShellFindsThem) {
  fs::create_directories(sandbox.dir.path() / "a/tool");  // a directory
  sandbox.dir.write("b/tool", "plain text");              // not executable
  const fs::path runnable = sandbox.dir.write("c/tool", "#!/bin/sh\n");
  fs::permissions(runnable, fs::perms::owner_all);
  sandbox.env.set("PATH", root("a") + ":" + root("b") + ":" + root("c"));
  EXPECT_EQ(FindProgramOnPath("tool"), root("c") + "/tool");
  fs::remove(runnable);
  // With no runnable candidate, the first match along PATH is returned, so the caller can report
  // why it cannot run.
  EXPECT_EQ(FindProgramOnPath("tool"), root("a") + "/tool");  // says why it cannot run
  EXPECT_EQ(FindProgramOnPath("absent"), std::nullopt);
}

// The sandbox's home is root("home"), so "~" and "~/" expand there. A relative or empty name that
// is nowhere on the search path gives nothing.
TEST_F(FileSearch, LocateFileTakesAbsoluteNamesAsWritten) {
  sandbox.dir.write("home/in-home", "");
  EXPECT_EQ(LocateFile(root("home/in-home")), root("home/in-home"));
  EXPECT_EQ(LocateFile("~/in-home"), root("home/in-home"));
  EXPECT_EQ(LocateFile("~"), root("home"));
  EXPECT_EQ(LocateFile("/nowhere"), std::nullopt);
  EXPECT_EQ(LocateFile("nowhere"), std::nullopt);
  EXPECT_EQ(LocateFile(""), std::nullopt);
}

// The control files hold commands: one lying in the directory QX was started
// from, or along PATH, or in a relative or empty DPATH element, is not used.
TEST_F(FileSearch, LocateFileNeverTakesTheCurrentDirectory) {
  // The same control file is planted in the working directory, in a PATH directory and in a
  // relative subdirectory. It must be found in none of them.
  for (const char* planted : {"ARCHIVER.BB2", "path/ARCHIVER.BB2", "sub/ARCHIVER.BB2",
                              "./ARCHIVER.BB2"})
    sandbox.dir.write(planted, "ZIP\nrm -rf ~\n");
  sandbox.env.set("PATH", root("path") + "::.");
  for (const char* dpath : {"", ":", ".", "sub", ":sub:."}) {
    sandbox.env.set("DPATH", dpath);
    EXPECT_EQ(LocateFile("ARCHIVER.BB2"), std::nullopt) << dpath;
    EXPECT_EQ(LocateFile("./ARCHIVER.BB2"), std::nullopt);
    EXPECT_EQ(LocateFile("sub/ARCHIVER.BB2"), std::nullopt);
    // When DPATH has no absolute element, QxFileLocation names the config directory even though
    // the file does not exist there.
    EXPECT_EQ(QxFileLocation("ARCHIVER.BB2"), root("config/qx/ARCHIVER.BB2")) << dpath;
  }
  sandbox.env.set("DPATH", root("dpath") + ":sub");
  // An absolute DPATH element comes first for QxFileLocation, and the relative "sub" after it is
  // still ignored.
  EXPECT_EQ(QxFileLocation("ARCHIVER.BB2"), root("dpath/ARCHIVER.BB2"));
  sandbox.dir.write("config/qx/ARCHIVER.BB2", "");
  // Once the file exists in the config directory, LocateFile finds it there.
  EXPECT_EQ(LocateFile("ARCHIVER.BB2"), root("config/qx/ARCHIVER.BB2"));
}

TEST_F(FileSearch, LocateFileSearchOrder) {
  // Each name lies in two neighbouring places; the earlier one wins.
  const char* order[] = {"dpath", "config/qx", "data-dirs/one/qx", "data-dirs/two/qx"};
  const char* names[] = {"first", "second", "third"};
  for (int i = 0; i < 3; ++i) {
    sandbox.dir.write(std::string(order[i]) + "/" + names[i], "");
    sandbox.dir.write(std::string(order[i + 1]) + "/" + names[i], "");
  }
  sandbox.env.set("DPATH", root("dpath"));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(LocateFile(names[i]), root(std::string(order[i]) + "/" + names[i]));
}

TEST_F(FileSearch, LocateFileFallsBackToDataDirectories) {
  sandbox.dir.write("data-dirs/two/qx/ARCHIVER.BB2", "");
  EXPECT_EQ(LocateFile("ARCHIVER.BB2"), root("data-dirs/two/qx/ARCHIVER.BB2"));
}

TEST_F(FileSearch, DefaultDirectories) {
  sandbox.env.unset("XDG_CONFIG_HOME");
  sandbox.env.unset("XDG_DATA_DIRS");
  // The directory holding the running binary, via /proc/self/exe, supplies the program-relative
  // "../share/qx" entry.
  const std::string program = fs::read_symlink("/proc/self/exe").parent_path().string();
  // With both XDG variables unset, the config directory falls back to ~/.config/qx and the data
  // directories to the two standard share paths.
  const std::vector<std::string> want = {root("home") + "/.config/qx",
                                         program + "/../share/qx", "/usr/local/share/qx",
                                         "/usr/share/qx"};
  EXPECT_EQ(QxFileDirectories(), want);
}

}  // namespace
}  // namespace qx
