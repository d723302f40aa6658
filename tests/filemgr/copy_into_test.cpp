// Files dropped on a master window: copied or moved into its directory, files
// and directories alike, names of any bytes; a drop on the files' own
// directory does nothing, and a name in the way is asked about as Copy asks.
#include "filemgr/copy_into.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "file_op_fixtures.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

const std::string kOdd = "a b%20\xff\xfe.txt";  // a blank, "%", and bytes that are no UTF-8

// Each mode gets its own sandbox inside the loop, so a move that removes its sources cannot leave
// the copy pass without its files, or the other way round.
TEST(CopyIntoTest, DroppedFilesAndDirectoriesArriveWhole) {
  for (const TransferMode mode : {TransferMode::Copy, TransferMode::Move}) {
    const bool move = mode == TransferMode::Move;
    SCOPED_TRACE(move ? "move" : "copy");
    test::Sandbox box;
    const fs::path root = box.dir.path();
    box.dir.write("one/" + kOdd, std::string("binary\0\xff data\n", 15));
    box.dir.write("two/tree/sub/deep.txt", "deep\n");
    box.dir.write("two/tree/top.txt", "top\n");
    fs::create_symlink("top.txt", root / "two/tree/link");
    fs::create_directories(root / "into");
    test::TestDoors t;
    const OperationOutcome out =
        TransferDropped(t.doors, 1, {(root / "one" / kOdd).string(), (root / "two/tree").string()},
                        (root / "into").string(), mode);
    // No message box at all means the transfer met no name in the way and no failure.
    EXPECT_TRUE(t.boxTexts().empty());
    EXPECT_TRUE(out.rescanFiles && out.rescanDirectories);
    EXPECT_EQ(test::ReadFile(root / "into" / kOdd), std::string("binary\0\xff data\n", 15));
    EXPECT_EQ(test::ReadFile(root / "into/tree/sub/deep.txt"), "deep\n");
    EXPECT_EQ(fs::read_symlink(root / "into/tree/link"), "top.txt");
    // After a copy the source is still there; after a move it is gone.
    EXPECT_EQ(fs::exists(root / "one" / kOdd), !move);
    EXPECT_EQ(fs::exists(root / "two/tree"), !move);
  }
}

// "~" is a file's name like any other, never the home directory.
TEST(CopyIntoTest, AFileNamedTildeLandsInTheDirectory) {
  for (const TransferMode mode : {TransferMode::Copy, TransferMode::Move}) {
    test::Sandbox box;
    const fs::path root = box.dir.path();
    box.dir.write("from/~", "tilde\n");
    fs::create_directories(root / "home");
    fs::create_directories(root / "into");
    box.env.set("HOME", (root / "home").string());
    test::TestDoors t;
    TransferDropped(t.doors, 1, {(root / "from/~").string()}, (root / "into").string(), mode);
    EXPECT_TRUE(t.boxTexts().empty());
    EXPECT_EQ(test::ReadFile(root / "into/~"), "tilde\n");
    EXPECT_TRUE(fs::is_empty(root / "home"));
  }
}

TEST(CopyIntoTest, ADropOnItsOwnDirectoryDoesNothing) {
  test::Sandbox box;
  const fs::path root = box.dir.path();
  box.dir.write("here/a", "a\n");
  box.dir.write("there/b", "b\n");
  // The link target is relative, so root/alias/a names the same file as here/a by another path.
  fs::create_directory_symlink("here", root / "alias");
  const std::string here = (root / "here").string();
  // Also when named through a link to the directory.
  const std::vector<std::string> own = {here + "/a", (root / "alias/a").string()};
  // AllIn holds only when every path lies in the directory; the next line shows that one path
  // elsewhere makes it false.
  EXPECT_TRUE(AllIn(own, here));
  EXPECT_FALSE(AllIn({here + "/a", (root / "there/b").string()}, here));
  for (const TransferMode mode : {TransferMode::Copy, TransferMode::Move}) {
    test::TestDoors t;
    TransferDropped(t.doors, 1, own, here, mode);
    EXPECT_TRUE(t.boxTexts().empty());
    // No progress window was even opened, so the drop stopped before any transfer began.
    EXPECT_TRUE(t.dialogs.progressTitles.empty());
    EXPECT_EQ(test::Names(root / "here"), std::vector<std::string>{"a"});
    EXPECT_EQ(test::ReadFile(root / "here/a"), "a\n");
  }
}

TEST(CopyIntoTest, ANameInTheWayIsAskedAboutAndADirectoryNeverMerged) {
  test::Sandbox box;
  const fs::path root = box.dir.path();
  box.dir.write("from/f", "new\n");
  box.dir.write("from/d/inside", "new\n");
  box.dir.write("into/f", "old\n");
  box.dir.write("into/d/kept", "old\n");
  test::TestDoors t;
  // One No is queued, for the overwrite question on "f"; the line for "d" is only a message, so it
  // needs no answer.
  t.desktop.answers = {Answer::No};
  TransferDropped(t.doors, 1, {(root / "from/f").string(), (root / "from/d").string()},
                  (root / "into").string(), TransferMode::Copy);
  EXPECT_EQ(t.boxTexts(), (std::vector<std::string>{
                              "File \"" + (root / "into/f").string() +
                                  "\"already exists.  Overwrite?",
                              "Pathname \"" + (root / "into/d").string() + "\" exists."}));
  EXPECT_EQ(test::ReadFile(root / "into/f"), "old\n");
  // The directory in the way keeps only what it held before, and nothing from "from/d" is merged
  // into it.
  EXPECT_EQ(test::Names(root / "into/d"), std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace qx
