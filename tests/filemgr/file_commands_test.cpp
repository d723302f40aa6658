// The Files menu's Delete, Copy, Move and Rename on real files: a file that
// fails in the middle, Cancel, the question before a file is replaced, the
// file itself as target, and the commands' targets.
#include "filemgr/file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>

#include "file_op_fixtures.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// The text every command expects to show when given nothing to act on.
const char kNoTarget[] =
    "Try selecting a listbox item first.  Highlight one with a single click, or, for a file, "
    "type into the Filename: entry field.  Double-clicking a file causes the default action, "
    "viewing, to occur (or execution if an executable type and Launch mode is active.)";

// A newline after every line lets box texts and unlisted names be compared as one string, with the
// "unlisted:" line between them.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

using Command = OperationOutcome (*)(FileOpDoors&, WindowId, const OperationRequest&);

// In each case a, b and c are marked and only b is made to fail; answering Skip lets the run go on
// to c.
TEST(FileCommandsTest, AFileThatFailsInTheMiddleIsReportedAndTheOthersAreDone) {
  test::Sandbox box;
  struct Case {
    const char* name;
    Command command;
    bool otherFileSystem;
    const char* failure;  // with the target directory for %s
    // unlisted holds the names dropped from the listing, left the names still in the work
    // directory, arrived the names found in the target.
    std::vector<std::string> unlisted, left, arrived;
  } cases[] = {
      {"copy", CopyMarked, false, "Copy of \"b\" to \"%s/b\" failed:  Permission denied", {},
       {"a", "b", "c"}, {"a", "c"}},
      {"move", MoveMarked, true, "Move of \"b\" to \"%s/b\" failed:  Permission denied",
       {"a", "c"}, {"b"}, {"a", "c"}},
      {"delete", DeleteMarked, false, "Delete of \"b\" failed: Operation not permitted",
       {"a", "c"}, {"b"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool deleting = c.command == DeleteMarked;
    // Without root a user's own file in their own directory cannot be made undeletable, so the
    // delete case is skipped.
    if (deleting && geteuid() != 0) continue;  // an undeletable file of one's own needs root
    const fs::path work = box.dir.path() / c.name;
    for (const char* name : {"a", "b", "c"}) box.dir.write(std::string(c.name) + "/" + name, name);
    fs::path target = box.dir.path() / (std::string(c.name) + ".target");
    if (c.otherFileSystem) {
      // The move case uses /dev/shm so the move is a copy across file systems, where reading b
      // matters.
      std::string pattern = "/dev/shm/qxtest.XXXXXX";
      ASSERT_TRUE(mkdtemp(pattern.data()));
      target = pattern;
    }
    fs::create_directories(target);
    test::HandOver({box.dir.path(), target});
    if (deleting) {
      // A shared directory with the sticky bit: only the owner of b deletes it.
      ASSERT_EQ(chown((work / "b").c_str(), 0, 0), 0);
      ASSERT_EQ(chown(work.c_str(), 0, 0), 0);
      chmod(work.c_str(), 01777);
    } else {
      // Mode 0 makes b unreadable, so its copy fails with Permission denied.
      chmod((work / "b").c_str(), 0);
    }
    std::string result;
    ASSERT_TRUE(test::RunAsOrdinaryUser([&] {
      test::TestDoors t;
      t.desktop.answers = {Answer::Skip};
      OperationRequest request;
      request.currentDirectory = work;
      request.targetDirectory = target;
      request.marked = {"a", "b", "c"};
      const OperationOutcome out = c.command(t.doors, 1, request);
      result = Joined(t.boxTexts()) + "unlisted:\n" + Joined(out.unlisted);
    }));
    char failure[512];
    // The target directory fills the %s in the expected failure text.
    std::snprintf(failure, sizeof failure, c.failure, target.c_str());
    EXPECT_EQ(result, Joined({failure, "unlisted:"}) + Joined(c.unlisted));
    // Copy leaves all three files; move and delete leave only b.
    EXPECT_EQ(test::Names(work), c.left);
    if (!deleting) {
      EXPECT_EQ(test::Names(target), c.arrived);
    }
    fs::remove_all(work);
    if (c.otherFileSystem) fs::remove_all(target);
  }
}

// Four files that cannot go to a full disk: each failure asks once, naming the
// file and the reason; Abort stops the run at once, Skip all asks no more.
TEST(FileCommandsTest, FailuresInARunOfferSkipSkipAllAndAbort) {
  struct Case {
    const char* name;
    std::deque<Answer> answers;
    std::vector<std::string> askedAbout;
  } cases[] = {
      {"skip then abort", {Answer::Skip, Answer::Abort}, {"f1", "f2"}},
      {"skip all", {Answer::SkipAll}, {"f1"}},
      {"retry then abort", {Answer::Retry, Answer::Abort}, {"f1", "f1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Sandbox box;
    const fs::path full = box.dir.path() / "full";
    test::SmallTmpfs disk(full, "1m");
    if (!disk.mounted()) GTEST_SKIP() << disk.why;
    // 1024 KiB minus 900 KiB of filler leaves about 124 KiB, less than one 300 KiB file, so every
    // move fails with ENOSPC.
    box.dir.write("full/filler", std::string(900 << 10, 'x'));
    const std::vector<std::string> names = {"f1", "f2", "f3", "f4"};
    for (const std::string& name : names) box.dir.write("src/" + name, std::string(300 << 10, 'd'));
    test::TestDoors t;
    t.desktop.answers = c.answers;
    OperationRequest request;
    request.currentDirectory = (box.dir.path() / "src").string();
    request.targetDirectory = full.string();
    request.marked = names;
    const OperationOutcome out = MoveMarked(t.doors, 1, request);
    std::vector<std::string> expected;
    // Retry asks about f1 a second time, so it appears twice before the Abort.
    for (const std::string& name : c.askedAbout)
      expected.push_back("Move of \"" + name + "\" to \"" + full.string() + "/" + name +
                         "\" failed:  No space left on device");
    EXPECT_EQ(t.boxTexts(), expected);
    for (const auto& asked : t.desktop.boxes)
      EXPECT_EQ(asked.buttons, Buttons::RetrySkipAbort);
    // Nothing was moved, so nothing is dropped from the listing.
    EXPECT_TRUE(out.unlisted.empty());
    EXPECT_EQ(test::Names(box.dir.path() / "src"), names);
    EXPECT_EQ(test::Names(full), std::vector<std::string>{"filler"});  // no partial copy
  }
}

// Cancel a third of the way through a 1 GiB copy stops it within a second;
// the partial copy goes and the old destination stays whole.
TEST(FileCommandsTest, CancelStopsALargeCopyAtOnce) {
  test::Sandbox box;
  const fs::path source = box.dir.path() / "src/big.bin";
  fs::create_directories(source.parent_path());
  {
    std::ofstream out(source, std::ios::binary);
    const std::string block(1 << 20, 'b');
    // 1024 blocks of 1 MiB make a 1 GiB source.
    for (int i = 0; i < 1024; ++i) out << block;
  }
  const std::uint64_t size = fs::file_size(source);
  box.dir.write("dst/big.bin", "old contents");
  test::TestDoors t;
  // The destination exists, so the copy first asks to replace it; Yes lets it start.
  t.desktop.answers = {Answer::Yes};  // replace the old destination
  // Cancel is pressed once a third of the bytes, 357913941 of 1073741824, have been copied.
  t.dialogs.cancelAtBytes = size / 3;
  OperationRequest request;
  request.currentDirectory = source.parent_path();
  request.targetDirectory = (box.dir.path() / "dst").string();
  request.marked = {"big.bin"};
  CopyMarked(t.doors, 1, request);
  const auto returned = std::chrono::steady_clock::now();
  // cancelledAt stays at its default if Cancel was never pressed, and the test stops there.
  ASSERT_NE(t.dialogs.cancelledAt, std::chrono::steady_clock::time_point());
  EXPECT_LT(returned - t.dialogs.cancelledAt, std::chrono::seconds(1));
  std::printf("Cancel at %llu of %llu bytes returned after %lld ms\n",
              (unsigned long long)t.dialogs.cancelAtBytes, (unsigned long long)size,
              (long long)std::chrono::duration_cast<std::chrono::milliseconds>(
                  returned - t.dialogs.cancelledAt).count());
  // The old destination still reads "old contents", so the copy was not written into it in place.
  EXPECT_EQ(test::ReadFile(box.dir.path() / "dst/big.bin"), "old contents");
  // No partial file is left beside big.bin.
  EXPECT_EQ(test::Names(box.dir.path() / "dst"), std::vector<std::string>{"big.bin"});
  EXPECT_EQ(fs::file_size(source), size);
  EXPECT_TRUE(t.boxTexts().size() == 1);  // the question before replacing; no failure
}

TEST(FileCommandsTest, DeleteStopsAtCancel) {
  struct Case {
    const char* name;
    bool confirm;
    std::deque<Answer> answers;
    std::string cancelDuring;
    std::vector<std::string> deleted;
  } cases[] = {
      // Cancel to the question at the second file spares it and all after it.
      {"question", true, {Answer::Yes, Answer::Cancel}, "", {"1"}},
      // No spares one file; the walk goes on.
      {"no", true, {Answer::Yes, Answer::No, Answer::Yes, Answer::Yes}, "", {"1", "3", "4"}},
      // Cancel in the progress display during the second file: it is finished.
      {"progress", false, {}, "2", {"1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Sandbox box;
    for (const char* name : {"1", "2", "3", "4"}) box.dir.write(name, name);
    test::TestDoors t;
    // With confirmDelete on, each file is asked about before it goes.
    t.settings.confirmDelete = c.confirm;
    t.desktop.answers = c.answers;
    // cancelDuring names the file during whose deletion Cancel is pressed in the progress display.
    t.dialogs.cancelDuring = c.cancelDuring;
    OperationRequest request;
    request.currentDirectory = box.dir.str();
    request.marked = {"1", "2", "3", "4"};
    const OperationOutcome out = DeleteMarked(t.doors, 1, request);
    // unlisted lists exactly the deleted names, in order.
    EXPECT_EQ(out.unlisted, c.deleted);
    EXPECT_TRUE(out.unmarkAll);
    // Each marked file must exist exactly when it is not among the deleted.
    for (const std::string& name : request.marked)
      EXPECT_EQ(fs::exists(box.dir.path() / name),
                std::find(c.deleted.begin(), c.deleted.end(), name) == c.deleted.end());
    EXPECT_EQ(t.dialogs.progressTitles, std::vector<std::string>{"QX: Delete"});
    if (c.confirm) {
      EXPECT_EQ(t.desktop.boxes.at(0).text, "Confirm: Do you really want to delete \"1\"?");
      EXPECT_EQ(t.desktop.boxes.at(0).buttons, Buttons::YesNoCancel);
    }
  }
}

// A file named "~" is that file, never the home directory.
TEST(FileCommandsTest, AFileNamedTildeIsItself) {
  // The sandbox's directory is also the home directory, so an expanded "~" would hit keep.
  test::Sandbox box;  // the home directory
  box.dir.write("w/~", "tilde");
  box.dir.write("keep", "k");
  test::TestDoors t;
  t.settings.confirmDelete = false;
  OperationRequest request;
  request.currentDirectory = box.dir.str() + "/w";
  request.marked = {"~"};
  DeleteMarked(t.doors, 1, request);
  EXPECT_FALSE(fs::exists(box.dir.path() / "w/~"));
  EXPECT_TRUE(fs::exists(box.dir.path() / "keep"));
}

TEST(FileCommandsTest, CopyAsksBeforeReplacingAndRefusesTheFileItself) {
  test::Sandbox box;
  box.dir.write("a", "new a");
  box.dir.write("b", "new b");
  const fs::path target = box.dir.path() / "t";
  box.dir.write("t/a", "old a");
  test::TestDoors t;
  t.desktop.answers = {Answer::No};
  OperationRequest request;
  request.currentDirectory = box.dir.str();
  // The trailing slash still yields the single-slash path target/a in the question.
  request.targetDirectory = target.string() + "/";
  request.marked = {"a", "b"};
  // No to a keeps its old contents, while b has no counterpart and is copied without asking.
  OperationOutcome out = CopyMarked(t.doors, 1, request);
  EXPECT_EQ(t.boxTexts(),
            std::vector<std::string>{"File \"" + target.string() + "/a\"already exists.  Overwrite?"});
  EXPECT_EQ(test::ReadFile(target / "a"), "old a");
  EXPECT_EQ(test::ReadFile(target / "b"), "new b");
  EXPECT_TRUE(out.unlisted.empty());

  t.desktop.boxes.clear();
  // Both a and b now exist in the target, so two questions are answered Yes.
  t.desktop.answers = {Answer::Yes, Answer::Yes};
  out = CopyMarked(t.doors, 1, request);
  EXPECT_EQ(test::ReadFile(target / "a"), "new a");

  // Into the directory the files are in: each is the file itself.
  t.desktop.boxes.clear();
  // With the target equal to the current directory each source is its own destination, and the
  // move is refused.
  request.targetDirectory = box.dir.str();
  request.marked = {"a"};
  out = MoveMarked(t.doors, 1, request);
  EXPECT_EQ(t.boxTexts(), std::vector<std::string>{"Move of \"a\" to \"" + box.dir.str() +
                                                   "/a\" failed:  it is the same file as the source"});
  EXPECT_TRUE(out.unlisted.empty());
  EXPECT_EQ(test::ReadFile(box.dir.path() / "a"), "new a");
}

TEST(FileCommandsTest, CommandsWithoutTargets) {
  test::Sandbox box;
  test::TestDoors t;
  OperationRequest request;
  request.currentDirectory = box.dir.str();
  request.targetDirectory = box.dir.str();

  // Each command shows kNoTarget with a tone; only the first tone's pitch, 100 Hz, is checked.
  CopyMarked(t.doors, 1, request);      // nothing marked
  RenameFile(t.doors, 1, request);      // an empty Filename field
  MoveMarked(t.doors, 1, request);      // nothing marked: the directory Move, nothing highlighted
  EXPECT_EQ(t.boxTexts(), std::vector<std::string>(3, kNoTarget));
  EXPECT_EQ(t.desktop.tones.size(), 3u);
  EXPECT_EQ(t.desktop.tones[0].hz, 100);

  // Without a target directory Copy asks for one first; Cancel ends it.
  request.targetDirectory.clear();
  request.marked = {"a"};
  t.settings.targetPath = "/tmp";
  const OperationOutcome out = CopyMarked(t.doors, 1, request);
  ASSERT_EQ(t.dialogs.copyMoveRequests.size(), 1u);
  EXPECT_TRUE(t.dialogs.copyMoveRequests[0].selectPath);
  EXPECT_EQ(t.dialogs.copyMoveRequests[0].startDirectory, "/tmp");
  // No handler answers the dialog, so no target is set and no further box appears beyond the three
  // before.
  EXPECT_FALSE(out.targetDirectory);
  EXPECT_EQ(t.desktop.boxes.size(), 3u);
}

TEST(FileCommandsTest, RenameRunsTheMoveDialogOnTheFilenameField) {
  test::Sandbox box;
  test::TestDoors t;
  // The handler accepts without setting a result.
  t.dialogs.onCopyMove = [](CopyMoveRequest&) { return true; };
  OperationRequest request;
  request.currentDirectory = box.dir.str();
  // The Filename field's text, subdirectory included, becomes both source and start directory,
  // while the current directory is where the dialog opens.
  request.filename = "sub/name.txt";
  request.drives = {"/", "/home"};
  const OperationOutcome out = RenameFile(t.doors, 1, request);
  EXPECT_TRUE(out.rescanFiles);
  ASSERT_EQ(t.dialogs.copyMoveRequests.size(), 1u);
  const CopyMoveRequest& r = t.dialogs.copyMoveRequests[0];
  EXPECT_EQ(r.source, "sub/name.txt");
  EXPECT_EQ(r.startDirectory, "sub/name.txt");
  EXPECT_EQ(r.openingDirectory, box.dir.str());
  EXPECT_TRUE(r.move);
  EXPECT_FALSE(r.selectPath);
  EXPECT_EQ(r.drives, request.drives);
}

}  // namespace
}  // namespace qx
