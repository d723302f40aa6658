#include "viewer/viewer_file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/ordinary_user.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

using test::ReadFile;
using test::ScriptedDesktop;
using test::TempDir;

TEST(ViewerFileIoTest, ReadsInChunksWithoutLossLettingWindowsRun) {
  TempDir dir;
  std::string content;
  for (int i = 0; content.size() < 3 * kReadChunk + 17; ++i)
    content += "line " + std::to_string(i) + "\r\n\xFF";
  const auto path = dir.write("big.txt", content);
  ScriptedDesktop desktop;
  std::string out = "kept:";
  bool quit = true;
  EXPECT_EQ(ReadViewerFile(desktop, kDesktopWindow, path, false, out, quit), kIoDone);
  EXPECT_EQ(out, "kept:" + content);
  EXPECT_FALSE(quit);
  EXPECT_GE(desktop.pumps, 3);
  EXPECT_TRUE(desktop.boxes.empty());
  // A quit request stops the reading after the chunk in hand.
  desktop.pumps = 0;
  desktop.quitAfterPumps = 1;
  out.clear();
  EXPECT_EQ(ReadViewerFile(desktop, kDesktopWindow, path, false, out, quit), kIoDone);
  EXPECT_TRUE(quit);
  EXPECT_EQ(out, content.substr(0, kReadChunk));
}

TEST(ViewerFileIoTest, ReadFailures) {
  TempDir dir;
  const auto path = dir.write("f.txt", std::string(100, 'x'));
  ScriptedDesktop desktop;
  std::string out;
  bool quit = false;
  // Missing: quiet says nothing, otherwise the box.
  EXPECT_EQ(ReadViewerFile(desktop, kDesktopWindow, dir.str() + "/none", true, out, quit), kIoCannotOpen);
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(ReadViewerFile(desktop, kDesktopWindow, dir.str() + "/none", false, out, quit),
            kIoCannotOpen);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Can't open file \"" + dir.str() + "/none\"");
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
  // Only regular files are read: a directory, or a pipe nobody writes to
  // (which must not block), cannot be opened.
  const std::string fifo = dir.str() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& special : {dir.str(), fifo}) {
    EXPECT_EQ(ReadViewerFile(desktop, kDesktopWindow, special, false, out, quit), kIoCannotOpen);
    EXPECT_EQ(desktop.boxes.back().text, "Can't open file \"" + special + "\"");
  }
  EXPECT_TRUE(out.empty());
  // Beyond the limit: what fits is kept.
  EXPECT_EQ(ReadViewerFile(desktop, kDesktopWindow, path, false, out, quit, 60), kIoRefused);
  EXPECT_EQ(desktop.boxes.back().text, "Entire file not imported.");
  EXPECT_EQ(out, std::string(60, 'x'));
}

TEST(ViewerFileIoTest, WritesOverwriteOrAppendAndKeepLinks) {
  test::Sandbox sandbox;  // the backups go to its home
  sandbox.env.unset("XDG_STATE_HOME");
  TempDir dir;
  const auto path = dir.write("out.txt", "old\n");
  ScriptedDesktop desktop;
  EXPECT_EQ(WriteViewerFile(desktop, kDesktopWindow, path, "new\n", true), kIoDone);
  EXPECT_EQ(ReadFile(path), "old\nnew\n");
  EXPECT_EQ(WriteViewerFile(desktop, kDesktopWindow, path, "only\n", false), kIoDone);
  EXPECT_EQ(ReadFile(path), "only\n");
  const auto fresh = dir.path() / "fresh.txt";
  EXPECT_EQ(WriteViewerFile(desktop, kDesktopWindow, fresh, "x", false), kIoDone);
  EXPECT_EQ(ReadFile(fresh), "x");
  // Through a symbolic link the target is written and the link stays.
  const auto link = dir.path() / "link.txt";
  std::filesystem::create_symlink(path, link);
  EXPECT_EQ(WriteViewerFile(desktop, kDesktopWindow, link, "via link", false), kIoDone);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(path), "via link");
  EXPECT_TRUE(desktop.boxes.empty());
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

TEST(ViewerFileIoTest, AFileWeMayNotWriteIsLeftAsItWas) {
  test::Sandbox sandbox;
  sandbox.env.unset("XDG_STATE_HOME");
  TempDir dir;
  const auto path = dir.write("ro.txt", "keep me");
  chmod(path.c_str(), 0444);
  ScriptedDesktop desktop;
  EXPECT_EQ(WriteViewerFile(desktop, kDesktopWindow, path, "lost", false), kIoCannotOpen);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Unable to open file \"" + path.string() + "\" for output.");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
  EXPECT_EQ(ReadFile(path), "keep me");
  // Appending to a file we may write but not read would drop its contents.
  test::HandOver({sandbox.dir.path(), dir.path()});
  chmod(path.c_str(), 0200);
  ASSERT_TRUE(test::RunAsOrdinaryUser([&] {
    EXPECT_EQ(WriteViewerFile(desktop, kDesktopWindow, path, "lost", true), kIoCannotOpen);
  }));
  chmod(path.c_str(), 0600);
  EXPECT_EQ(ReadFile(path), "keep me");
  // A pipe is not replaced, nor waited on for a reader.
  const std::string fifo = dir.str() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(WriteViewerFile(desktop, kDesktopWindow, fifo, "text", false), kIoCannotOpen);
  EXPECT_EQ(desktop.boxes.back().text, "Unable to open file \"" + fifo + "\" for output.");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
}  // namespace qx
