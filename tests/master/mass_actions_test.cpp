/*
 * Tests the mass-action walk that ActOnCollected runs over collected paths: each test fills a
 * sandbox, builds a MassRequest and checks the files left on disk, the message boxes, tones and
 * progress titles recorded by the test desktop and dialogs, and the view and edit calls caught by
 * RecordingWindows. CollectedFiles, the sorted, de-duplicated set that a request's paths come
 * from, is tested on its own. Commands, extraction and printing run outside the walk, so their
 * results are polled for with WaitUntil rather than read right away.
 */
#include "master/mass_actions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "filemgr/file_op_fixtures.h"
#include "filemgr/trash_undo.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Stands in for the window opener: View and Edit only record the paths in call order, so a test
// can compare them without opening any windows.
struct RecordingWindows : MassWindows {
  std::vector<std::string> viewed, edited;
  void view(const std::string& path) override { viewed.push_back(path); }
  void edit(const std::string& path) override { edited.push_back(path); }
};

class MassActionsTest : public ::testing::Test {
 protected:
  // The action on `paths` with the directory "third" shown.
  void act(MassAction action, std::vector<std::string> paths, bool confirm = false,
           std::string command = {}) {
    // Every request made here targets "third" under the sandbox, so each test creates its targets
    // there.
    MassRequest request;
    request.action = action;
    request.paths = std::move(paths);
    request.directory = dir.str() + "/third";
    request.confirm = confirm;
    request.command = std::move(command);
    ActOnCollected(doors, 4, request);
  }
  std::string file(const std::string& name, const std::string& text = "x") {
    return dir.write(name, text).string();
  }
  // The lines the recording command wrote, once `count` have come.
  std::vector<std::string> recorded(std::size_t count) {
    std::vector<std::string> lines;
    // Each try re-reads the whole record file and clears the earlier lines, so a line is never
    // counted twice while the background commands are still appending.
    test::WaitUntil([&] {
      std::istringstream in(test::ReadFile(dir.path() / "record"));
      lines.clear();
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      return lines.size() >= count;
    });
    return lines;
  }

  // The declaration order matters: dir binds to box.dir, and doors binds to t's parts, windows and
  // archivers, so all of these must be built before the members that refer to them.
  test::Sandbox box;
  test::TempDir& dir = box.dir;
  test::TestDoors t;
  RecordingWindows windows;
  ArcTypeList archivers;
  MassDoors doors{t.desktop, t.dialogs, t.features, windows, archivers};
};

TEST(CollectedFilesTest, KeepsSortedCountsSizesOnceAndSkipsTheVanished) {
  test::TempDir dir;
  const std::string b = dir.write("b", "12345").string(), a = dir.write("A", "123").string();
  CollectedFiles collected(false);
  // Both adds of new files succeed. Adding a again returns false, and so does adding a path that
  // no longer exists. Neither changes the count or the size.
  EXPECT_TRUE(collected.add(b));
  EXPECT_TRUE(collected.add(a));
  EXPECT_FALSE(collected.add(a));
  EXPECT_FALSE(collected.add(dir.str() + "/gone"));
  // "A" sorts before "b", so a comes first even though b was added first.
  EXPECT_EQ(collected.paths(), (std::vector<std::string>{a, b}));
  EXPECT_EQ(collected.count(), 2u);
  // The size is the sum of the file lengths: "12345" is 5 bytes and "123" is 3, giving 8. Removing
  // b leaves 3.
  EXPECT_EQ(collected.totalSize(), 8u);
  collected.remove(b);
  EXPECT_EQ(collected.totalSize(), 3u);
  EXPECT_EQ(collected.count(), 1u);

  CollectedFiles descending(true);
  descending.add(a);
  descending.add(b);
  EXPECT_EQ(descending.paths(), (std::vector<std::string>{b, a}));
}

TEST(CollectedFilesTest, PathInAlsoAtTheRoot) {
  // A trailing slash on the directory is not doubled, and the root directory yields "/f" rather
  // than "//f".
  EXPECT_EQ(PathIn("/d", "f"), "/d/f");
  EXPECT_EQ(PathIn("/d/", "f"), "/d/f");
  EXPECT_EQ(PathIn("/", "f"), "/f");
}

// Files from two directories go into the third one shown; with Confirm off
// an existing target is replaced without a question.
TEST_F(MassActionsTest, CopyFromTwoDirectoriesIntoAThird) {
  const std::string one = file("one/a", "from one"), two = file("two/b", "from two");
  file("third/b", "old");
  act(MassAction::Copy, {one, two});
  EXPECT_EQ(test::ReadFile(dir.path() / "third/a"), "from one");
  EXPECT_EQ(test::ReadFile(dir.path() / "third/b"), "from two");
  EXPECT_TRUE(fs::exists(one));
  // With Confirm off, third/b already holding "old" gives no question; it is simply overwritten
  // with "from two".
  EXPECT_TRUE(t.desktop.boxes.empty());
  EXPECT_EQ(t.dialogs.progressTitles, std::vector<std::string>{"QX: Copy"});

  // With Confirm on: No skips that file, the move goes on with the next.
  file("third/a", "kept");
  act(MassAction::Move, {one, two}, true);
  // Both targets exist by now, third/a made just above and third/b from the copy, so each file
  // gets its own question and neither is moved.
  ASSERT_EQ(t.desktop.boxes.size(), 2u);
  EXPECT_EQ(t.desktop.boxes[0].text, "Target \"" + dir.str() + "/third/a\" exists: Overwrite?");
  EXPECT_TRUE(fs::exists(one));  // the scripted desktop answered Error: not Yes, not Cancel
  EXPECT_TRUE(fs::exists(two));
}

TEST_F(MassActionsTest, CopyOntoItselfAsksAndCancelEndsTheWalk) {
  const std::string a = file("third/a"), b = file("other/b");
  // Copying to "third" puts a onto itself, since a already lives there. With Cancel, the walk ends
  // before b is copied.
  t.desktop.answers = {Answer::Cancel};
  act(MassAction::Copy, {a, b});
  ASSERT_EQ(t.desktop.boxes.size(), 1u);
  EXPECT_EQ(t.desktop.boxes[0].text,
            "\"" + a + "\" skipped; can't copy/moveon top of the same file.");
  EXPECT_EQ(t.desktop.boxes[0].buttons, Buttons::OkCancel);
  EXPECT_FALSE(fs::exists(dir.path() / "third/b"));

  t.desktop.answers = {Answer::Ok};  // OK skips it and goes on
  act(MassAction::Copy, {a, b});
  EXPECT_TRUE(fs::exists(dir.path() / "third/b"));
}

TEST_F(MassActionsTest, CancelInTheProgressWindowStopsBeforeTheNextFile) {
  const std::string a = file("one/a"), b = file("one/b");
  // The cancel comes while a is being handled: a is still deleted, and the walk checks for the
  // cancel before starting on b.
  t.dialogs.cancelDuring = "a";
  act(MassAction::Delete, {a, b});
  EXPECT_FALSE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b));
}

// To the trash a collected directory goes whole too, and one Undo brings
// back everything the walk moved there.
TEST_F(MassActionsTest, DeleteToTheTrashIsOneBatchForUndo) {
  const std::string a = file("one/a", "a"), tree = file("one/tree/b", "b");
  const std::string folder = fs::path(tree).parent_path().string();
  MassRequest request;
  request.action = MassAction::Delete;
  request.paths = {a, folder};
  request.toTrash = true;
  request.confirm = true;
  // One Yes per collected path. The directory is confirmed once as a whole; no question is asked
  // for the file inside it.
  t.desktop.answers = {Answer::Yes, Answer::Yes};
  ActOnCollected(doors, 4, request);
  EXPECT_EQ(t.boxTexts(), (std::vector<std::string>{
                              "Confirm: Do you really want to move \"" + a + "\" to the trash?",
                              "Confirm: Do you really want to move \"" + folder +
                                  "\" to the trash?"}));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_FALSE(fs::exists(folder));
  // A single undo brings back both the loose file and the file nested inside the trashed
  // directory.
  UndoLastDelete(t.doors, 4, {});
  EXPECT_EQ(test::ReadFile(a), "a");
  EXPECT_EQ(test::ReadFile(tree), "b");
}

TEST_F(MassActionsTest, DeleteAsksForEachFileWithConfirm) {
  const std::string a = file("one/a"), b = file("one/b"), c = file("one/c");
  // The answers go one per question in order, so only b, which got No, survives.
  t.desktop.answers = {Answer::Yes, Answer::No, Answer::Yes};
  act(MassAction::Delete, {a, b, c}, true);
  EXPECT_EQ(t.boxTexts(), (std::vector<std::string>{
                              "Confirm: Do you really want to delete \"" + a + "\"?",
                              "Confirm: Do you really want to delete \"" + b + "\"?",
                              "Confirm: Do you really want to delete \"" + c + "\"?"}));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b));
  EXPECT_FALSE(fs::exists(c));

  // A file gone meanwhile: its delete failed, with the reason; Cancel there stops.
  t.desktop.boxes.clear();
  t.desktop.answers = {Answer::Cancel};
  // Confirm is off this time, so the only box is the failure for the missing a. Answering it with
  // Cancel stops the walk before b would be deleted.
  act(MassAction::Delete, {a, b});
  EXPECT_EQ(t.boxTexts(), std::vector<std::string>{"Delete of \"" + a +
                                                   "\" failed:  No such file or directory"});
  EXPECT_TRUE(fs::exists(b));
}

TEST_F(MassActionsTest, FailedTransfersAreReported) {
  const std::string gone = dir.str() + "/one/gone";
  fs::create_directories(dir.path() / "third");
  t.desktop.answers = {Answer::Ok, Answer::Ok};
  act(MassAction::Copy, {gone});
  act(MassAction::Move, {gone});
  // Both the copy and the move name the source and the target, which is built as the shown
  // directory plus the source's file name.
  const std::string names = "\"" + gone + "\" to \"" + dir.str() + "/third/gone\"";
  EXPECT_EQ(t.boxTexts(),
            (std::vector<std::string>{"Copy of " + names + " failed:  No such file or directory",
                                      "Move of " + names + " failed:  No such file or directory"}));
  EXPECT_EQ(t.desktop.boxes[1].icon, Icon::Warning);
}

// A collected directory is copied or moved whole, its FIFO and link too; its
// size is that of its files, and a name in the way is not merged into.
TEST_F(MassActionsTest, DirectoriesAreCopiedAndMovedWhole) {
  file("one/tree/a", "abc");
  file("one/tree/sub/b", "de");
  const fs::path tree = dir.path() / "one/tree";
  // Makes a FIFO and a relative symlink inside the tree to check that special files are copied as
  // they are.
  ASSERT_EQ(mkfifo((tree / "fifo").c_str(), 0600), 0);
  fs::create_symlink("a", tree / "link");
  fs::create_directories(dir.path() / "third");
  CollectedFiles collected(false);
  ASSERT_TRUE(collected.add(tree));
  // The 5 is "abc" (3 bytes) plus "de" (2 bytes). The FIFO, the link and the directories add
  // nothing.
  EXPECT_EQ(collected.totalSize(), 5u);

  const std::vector<std::string> copied = {"a", "fifo", "link", "sub/", "sub/b"};
  act(MassAction::Copy, {tree});
  EXPECT_EQ(test::TreeUnder(dir.path() / "third/tree"), copied);
  EXPECT_TRUE(fs::is_fifo(dir.path() / "third/tree/fifo"));
  act(MassAction::Move, {tree});
  // The copy already made third/tree, so the move is refused with a box instead of merging into
  // it, and the source stays.
  EXPECT_EQ(t.boxTexts(),
            std::vector<std::string>{"Pathname \"" + dir.str() + "/third/tree\" exists."});
  fs::remove_all(dir.path() / "third/tree");
  act(MassAction::Move, {tree});
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_EQ(test::TreeUnder(dir.path() / "third/tree"), copied);
}

// 1Command runs one command with every path after the command text;
// Command runs one for each file.
TEST_F(MassActionsTest, OneCommandRunsOnceCommandForEachFile) {
  // The fake terminal drops a leading "-e" and runs the rest itself, so each session runs the
  // recorder directly. The recorder appends its arguments, joined by spaces, as one line to the
  // "record" file in the sandbox root.
  const fs::path terminal = dir.write("bin/terminal", "#!/bin/sh\n[ \"$1\" = -e ] && shift\nexec \"$@\"\n");
  const fs::path recorder = dir.write("bin/rec", "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/../record\"\n");
  fs::permissions(terminal, fs::perms(0755));
  fs::permissions(recorder, fs::perms(0755));
  box.env.set("TERMINAL", terminal.string());
  const std::string a = file("one/a b"), b = file("one/c"), c = file("two/d");
  fs::create_directories(dir.path() / "third");
  act(MassAction::OneCommand, {a, b, c}, false, recorder.string() + " TYPE");
  // OneCommand puts every path after the command text on a single line, even though "a b" contains
  // a space.
  EXPECT_EQ(recorded(1), std::vector<std::string>{"TYPE " + a + " " + b + " " + c});
  fs::remove(dir.path() / "record");
  act(MassAction::Command, {a, b, c}, false, recorder.string());
  std::vector<std::string> lines = recorded(3);
  // The three per-file commands may finish in any order, so the lines are sorted before comparing.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{a, b, c}));
}

TEST_F(MassActionsTest, ViewEditPrintAndExtractPerFile) {
  const std::string a = file("one/a"), b = file("one/b");
  act(MassAction::View, {a, b});
  act(MassAction::Edit, {b});
  EXPECT_EQ(windows.viewed, (std::vector<std::string>{a, b}));
  EXPECT_EQ(windows.edited, std::vector<std::string>{b});
  // No printer: said once, and the walk stops.
  act(MassAction::Print, {a, b});
  // Without a printer there is one box for both files: the walk stops at a and never reaches b.
  EXPECT_EQ(t.desktop.boxes.size(), 1u);
  // No archive: a low tone for each.
  act(MassAction::Extract, {a, b});
  // Neither file is an archive, so each one gets a tone instead of an extraction, and the first
  // tone is at 25 Hz.
  ASSERT_EQ(t.desktop.tones.size(), 2u);
  EXPECT_EQ(t.desktop.tones[0].hz, 25);
}

// Each file goes to a print thread; a file whose thread would not start ends
// the walk, as a printer that is not ready does.
TEST_F(MassActionsTest, PrintStopsAtTheFirstFileItCannotStart) {
  struct Printer : WindowFeatures {
    using WindowFeatures::WindowFeatures;
    PrintStart printFile(WindowId, const std::string& path) override {
      asked.push_back(path);
      // The first request reports Started and the second NoThread, so c is never asked for.
      return asked.size() < 2 ? PrintStart::Started : PrintStart::NoThread;
    }
    std::vector<std::string> asked;
  } printer(t.desktop);
  MassDoors printing{t.desktop, t.dialogs, printer, windows, archivers};
  const std::string a = file("a"), b = file("b"), c = file("c");
  MassRequest request;
  request.action = MassAction::Print;
  request.paths = {a, b, c};
  ActOnCollected(printing, 4, request);
  EXPECT_EQ(printer.asked, (std::vector<std::string>{a, b}));
}

// An archive is extracted by its archiver's extract command, in the
// extraction directory and in the background.
TEST_F(MassActionsTest, ExtrExtractsEachArchiveIntoTheExtractionDirectory) {
  ArcType zip;
  zip.id = "ZIP";
  // These fields register ZIP in the archivers list that doors hands to the walk.
  zip.signature = "PK\x03\x04";
  zip.extractCmd = "unzip -o -q";
  archivers.entries.push_back(zip);
  const std::string member = file("src/in it.txt", "inside");
  const std::string archive = dir.str() + "/one/my archive.zip";
  fs::create_directories(dir.path() / "one");
  fs::create_directories(dir.path() / "out");
  // The zip is made from inside src, so the member is stored under its bare name and lands
  // directly in "out".
  ASSERT_EQ(std::system(("cd '" + dir.str() + "/src' && zip -q '" + archive + "' 'in it.txt'").c_str()), 0);
  MassRequest request;
  request.action = MassAction::Extract;
  request.paths = {archive, member};
  request.extractDirectory = dir.str() + "/out";
  ActOnCollected(doors, 4, request);
  const fs::path extracted = dir.path() / "out/in it.txt";
  // Extraction runs in the background, so the test polls until the file shows up with the right
  // text.
  EXPECT_TRUE(test::WaitUntil([&] { return test::ReadFile(extracted) == "inside"; }));
  // The plain text member gets the single tone, because it matches no archiver.
  ASSERT_EQ(t.desktop.tones.size(), 1u);  // the text file is no archive
  EXPECT_EQ(t.desktop.tones[0].hz, 25);
}

TEST_F(MassActionsTest, AQuitRequestEndsTheWalk) {
  const std::string a = file("one/a"), b = file("one/b");
  // The quit arrives after a is handled: a is deleted, b is kept, and the walk counts exactly one
  // quit request.
  t.desktop.quitAfterPumps = 2;
  act(MassAction::Delete, {a, b});
  EXPECT_FALSE(fs::exists(a));
  EXPECT_TRUE(fs::exists(b));
  EXPECT_EQ(t.desktop.quitRequests, 1);
}

}  // namespace
}  // namespace qx
