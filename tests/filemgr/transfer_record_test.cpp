// What a killed copy or directory move leaves, and the next start's clean-up:
// only an ended process's named partial copies go, and kill -9 at random
// moments of a copy, a move across file systems and a directory move across
// file systems leaves, after the clean-up, nothing of QX's and every source
// or destination whole.
#include "filemgr/transfer_record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>

#include "file_op_fixtures.h"
#include "filemgr/directory_commands.h"
#include "filemgr/transfer_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Every entry below `root` whose name QX gives its partial copies.
std::vector<std::string> PartsBelow(const fs::path& root) {
  std::vector<std::string> parts;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().filename().string().starts_with(".qxpart")) parts.push_back(entry.path());
  return parts;
}

std::size_t RecordsLeft() {
  std::error_code ec;
  return std::distance(fs::directory_iterator(TransferRecordDirectory(), ec), {});
}

TEST(TransferRecordTest, OnlyAnEndedProcesssNamedPartsAreRemoved) {
  test::Sandbox box;
  box.env.set("XDG_STATE_HOME", box.dir.str() + "/state");
  const fs::path dir = box.dir.path() / "dst";
  box.dir.write("dst/.qxpart-notes", "the user's");
  box.dir.write("dst/notes.txt", "the user's");
  // A process that noted its directory and left a named part behind.
  const auto leaveAPart = [&] {
    NotePartDirectory(dir);
    std::ofstream(dir / (PartFileName(getpid()) + "abcdef")) << "part";
  };
  ASSERT_EQ(test::RunInChild([&] { leaveAPart(); _exit(0); }).exitCode, 0);
  leaveAPart();  // this one, still running
  const std::string own = PartFileName(getpid()) + "abcdef";

  FinishInterruptedTransfers();
  EXPECT_EQ(test::Names(dir), (std::vector<std::string>{own, ".qxpart-notes", "notes.txt"}));
  EXPECT_EQ(RecordsLeft(), 1u);  // this process's
  fs::remove(dir / own);
}

// A move killed while it wrote its record's next stage leaves that text in a
// named temporary file beside the record; the next start removes it too.
TEST(TransferRecordTest, ARecordWriteKilledPartWayLeavesNothing) {
  test::Sandbox box;
  box.env.set("XDG_STATE_HOME", box.dir.str() + "/state");
  ASSERT_EQ(test::RunInChild([] {
              new DirectoryMoveRecord("/nowhere/from", "/nowhere/to");
              const std::string pid = std::to_string(getpid());
              std::ofstream(TransferRecordDirectory() + "/.qxtmp." + pid + ".aB3xYz.~qx") << "x";
              _exit(0);
            }).exitCode,
            0);
  FinishInterruptedTransfers();
  EXPECT_EQ(RecordsLeft(), 0u);
}

// A directory move's record left by an ended process, found after the user
// finished or undid the move by hand: the side that is left stays.
TEST(TransferRecordTest, AMoveFinishedByHandIsLeftAsItIs) {
  test::Sandbox box;
  box.env.set("XDG_STATE_HOME", box.dir.str() + "/state");
  const fs::path from = box.dir.path() / "from", to = box.dir.path() / "to";
  for (const bool copying : {true, false}) {
    box.dir.write("from/a.txt", "source");
    box.dir.write("to/a.txt", "copy");
    const fs::path recorded = copying ? to : from;
    struct stat st{};
    ASSERT_EQ(lstat(recorded.c_str(), &st), 0);
    // The process ended without removing its record, as a kill -9 leaves it.
    ASSERT_EQ(test::RunInChild([&] {
                auto* record = new DirectoryMoveRecord(from, to);
                copying ? record->copying(st.st_dev, st.st_ino)
                        : record->removing(st.st_dev, st.st_ino);
                _exit(0);
              }).exitCode,
              0);
    // Since then the user moved the tree by hand (copying) or put it back (removing).
    fs::remove_all(copying ? from : to);
    FinishInterruptedTransfers();
    EXPECT_EQ(test::ReadFile(recorded / "a.txt"), copying ? "copy" : "source");
    EXPECT_EQ(RecordsLeft(), 0u);
    fs::remove_all(from);
    fs::remove_all(to);
  }
}

// How the rounds ended: the source alone whole, the destination alone, or both.
struct Tally {
  int untouched = 0, whole = 0, both = 0;
};

TEST(TransferRecordTest, KilledCopiesAndMovesLeaveNothingBehind) {
  test::Sandbox box;
  box.env.set("XDG_STATE_HOME", box.dir.str() + "/state");
  const fs::path other = box.dir.path() / "other";
  test::SmallTmpfs second(other, "256m");
  if (!second.mounted()) GTEST_SKIP() << second.why;
  // 48 MiB: a copy of tens of milliseconds to kill at random moments.
  std::string data(48 << 20, '\0');
  std::mt19937 random(11);
  for (char& c : data) c = char(random());
  const auto write = [&](const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << data;
  };
  const auto isWhole = [&](const fs::path& path) { return test::ReadFile(path) == data; };
  // Each piece of work is killed at a random moment of its usual length and
  // half again, so that some rounds end before the kill.
  const auto killSomewhereIn = [&](const std::function<void()>& work, std::uint32_t& spanUs) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = test::StartChild(work);
    if (spanUs == 0) {
      test::WaitChild(child);
      spanUs = std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - start).count() * 3 / 2 + 1;
      return;
    }
    usleep(random() % spanUs);
    kill(child, SIGKILL);
    test::WaitChild(child);
  };
  std::uint32_t copySpan = 0, moveSpan = 0, treeSpan = 0;
  constexpr int kRounds = 20;
  Tally copy, move, tree;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // A copy on one file system, over an old destination.
    const fs::path source = box.dir.path() / "src/file.bin";
    const fs::path copied = box.dir.path() / "dst/file.bin";
    if (round == 0) write(source);
    box.dir.write("dst/file.bin", "old");
    const auto copyWork = [&] { TransferFile(TransferMode::Copy, source, copied); };
    if (copySpan == 0) killSomewhereIn(copyWork, copySpan), box.dir.write("dst/file.bin", "old");
    killSomewhereIn(copyWork, copySpan);
    FinishInterruptedTransfers();
    EXPECT_TRUE(isWhole(source));
    const bool old = test::ReadFile(copied) == "old";
    EXPECT_TRUE(old || isWhole(copied));
    ++(old ? copy.untouched : copy.whole);
    EXPECT_TRUE(PartsBelow(box.dir.path() / "dst").empty());

    // A move to another file system.
    const fs::path moved = other / "file.bin";
    fs::remove(moved);
    const auto moveWork = [&] { TransferFile(TransferMode::Move, source, moved); };
    if (moveSpan == 0) killSomewhereIn(moveWork, moveSpan), fs::remove(moved), write(source);
    killSomewhereIn(moveWork, moveSpan);
    FinishInterruptedTransfers();
    const bool there = fs::exists(moved), here = fs::exists(source);
    EXPECT_TRUE(there || here);
    EXPECT_TRUE(!there || isWhole(moved));
    EXPECT_TRUE(!here || isWhole(source));
    ++(there && here ? move.both : there ? move.whole : move.untouched);
    EXPECT_TRUE(PartsBelow(other).empty());
    if (!here) write(source);

    // A directory of files moved to another file system.
    const fs::path from = box.dir.path() / "tree", to = other / "tree";
    const auto makeTree = [&] {
      fs::remove_all(to);
      fs::remove_all(from);
      for (int i = 0; i < 24; ++i)
        box.dir.write("tree/sub" + std::to_string(i % 3) + "/f" + std::to_string(i),
                      data.substr(i << 20, 1 << 20));
    };
    makeTree();
    const auto treeWork = [&] {
      test::TestDoors t;
      t.dialogs.onCopyMove = [&](CopyMoveRequest& r) {
        r.result = to;
        return true;
      };
      OperationRequest request;
      request.currentDirectory = box.dir.str();
      request.highlighted = "tree";
      MoveDirectory(t.doors, 1, request);
    };
    if (treeSpan == 0) killSomewhereIn(treeWork, treeSpan), makeTree();
    killSomewhereIn(treeWork, treeSpan);
    FinishInterruptedTransfers();
    const bool treeThere = fs::exists(to), treeHere = fs::exists(from);
    EXPECT_NE(treeThere, treeHere);  // one whole tree, never two halves
    const fs::path kept = treeThere ? to : from;
    for (int i = 0; i < 24; ++i)
      EXPECT_EQ(test::ReadFile(kept / ("sub" + std::to_string(i % 3)) / ("f" + std::to_string(i))),
                data.substr(i << 20, 1 << 20));
    ++(treeThere ? tree.whole : tree.untouched);
    EXPECT_TRUE(PartsBelow(other).empty());
    EXPECT_EQ(RecordsLeft(), 0u);
  }
  std::printf("kill -9, %d rounds each: source only / destination only / both whole\n"
              "  copy:           %d / %d / -\n  move across:    %d / %d / %d\n"
              "  directory move: %d / %d / -\n",
              kRounds, copy.untouched, copy.whole, move.untouched, move.whole, move.both,
              tree.untouched, tree.whole);
}

}  // namespace
}  // namespace qx
