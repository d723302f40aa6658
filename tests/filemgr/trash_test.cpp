// Deleting to the desktop's trash and Undo, on real files: what the other
// file managers read of the trash (the .trashinfo, directorysizes), names
// that need escaping, the trash of another file system, a file system
// without one, and an Undo that never overwrites.
#include "filemgr/trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "file_op_fixtures.h"
#include "filemgr/directory_commands.h"
#include "filemgr/file_commands.h"
#include "filemgr/trash_info.h"
#include "filemgr/trash_undo.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Every byte value: what comes back must be the same, byte for byte.
std::string AllBytes() {
  // All 256 byte values, the zero byte included, so the round trip checks binary contents.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// Runs the command through the shell and returns all it writes to standard output; empty if the
// pipe cannot be opened. The exit status is not looked at.
std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  // Reads until fread returns 0, at end of output or on error.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  return text;
}

// Single quotes make a path with spaces reach the shell command as one argument.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

class TrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Plain deletes go to the trash unless a test turns this on.
    t.settings.deleteForGood = false;
    // Clearing the last deletes keeps an earlier test's deletes from being undone in this one.
    TheLastDeletes().clear();
  }

  // Deletes the given names from dir as marked entries, with the answers queued for the boxes that
  // follow; shift sets deleteForGood on the request alone.
  OperationOutcome deleteFiles(std::vector<std::string> names, std::deque<Answer> answers = {},
                               bool shift = false) {
    // Boxes are cleared first, so boxTexts afterwards holds only this call's messages.
    t.desktop.boxes.clear();
    t.desktop.answers = std::move(answers);
    OperationRequest request;
    request.currentDirectory = dir.str();
    request.marked = std::move(names);
    request.deleteForGood = shift;
    return DeleteMarked(t.doors, 1, request);
  }

  // Undoes the last delete with an empty request, after clearing earlier boxes.
  OperationOutcome undo() {
    t.desktop.boxes.clear();
    return UndoLastDelete(t.doors, 1, {});
  }

  // The Path line of the .trashinfo of `name` in the home trash.
  std::string infoOf(const std::string& name) const {
    // The whole .trashinfo is read; callers pick the Path line out of it.
    return test::ReadFile(trash / "info" / (name + ".trashinfo"));
  }

  // Mounts a small file system at `top`, root's and 0755 as a mount point
  // is, with the sandbox given to the ordinary user. Why it could not, or empty.
  std::string mountForOrdinaryUser() {
    // Mounting a file system and changing owners need root.
    if (geteuid() != 0) return "needs root to mount a file system and give it away";
    // The sandbox is given to the ordinary user before the mount, so the mount point itself stays
    // as mounted.
    test::HandOver({dir.path()});
    // The mount lives in the optional member, so it stays mounted for the rest of the test.
    ordinaryMount.emplace(top, "1m");
    if (!ordinaryMount->mounted()) return ordinaryMount->why;
    // Sets the mount's top to 0755, so only its owner may create entries such as a trash there.
    chmod(top.c_str(), 0755);
    return {};
  }

  test::Sandbox box;
  test::TempDir& dir = box.dir;
  const fs::path top = dir.path() / "mnt";
  std::optional<test::SmallTmpfs> ordinaryMount;
  // box is declared first, so it is built before this reads XDG_DATA_HOME.
  fs::path trash = fs::path(std::getenv("XDG_DATA_HOME")) / "Trash";
  test::TestDoors t;
};

TEST_F(TrashTest, DeleteGoesToTheHomeTrashAndUndoBringsItBackWhole) {
  // Far from UTC, so that a date written in UTC would show.
  test::ScopedEnv zone;
  // In a POSIX TZ string a negative offset lies east of UTC, so local time here is UTC plus 7
  // hours; tzset makes the process read it.
  zone.set("TZ", "QXT-7");
  tzset();
  dir.write("data.bin", AllBytes());
  t.settings.confirmDelete = true;
  // The time just before the delete, to compare with the DeletionDate written.
  const std::time_t before = std::time(nullptr);
  const OperationOutcome out = deleteFiles({"data.bin"}, {Answer::Yes});
  EXPECT_EQ(t.boxTexts(), std::vector<std::string>{
                              "Confirm: Do you really want to move \"data.bin\" to the trash?"});
  // unlisted names the entries taken out of the listing.
  EXPECT_EQ(out.unlisted, std::vector<std::string>{"data.bin"});
  EXPECT_FALSE(fs::exists(dir.path() / "data.bin"));
  EXPECT_EQ(test::ReadFile(trash / "files/data.bin"), AllBytes());

  std::smatch date;
  const std::string info = infoOf("data.bin");
  // The whole .trashinfo must be exactly these three lines, with the path and the date captured.
  ASSERT_TRUE(std::regex_match(info, date,
                               std::regex("\\[Trash Info\\]\nPath=(.*)\nDeletionDate=(.*)\n")))
      << info;
  EXPECT_EQ(date[1].str(), dir.str() + "/data.bin");
  std::tm local{};
  ASSERT_TRUE(strptime(date[2].str().c_str(), "%Y-%m-%dT%H:%M:%S", &local)) << date[2];
  // -1 lets mktime decide daylight saving itself.
  local.tm_isdst = -1;
  // mktime reads the date as local time; a date written in UTC would be 7 hours off, 25200
  // seconds, far outside the 60-second margin.
  EXPECT_NEAR(static_cast<double>(std::mktime(&local)), static_cast<double>(before), 60);

  const OperationOutcome back = undo();
  // A restore asks for the file list to be read again.
  EXPECT_TRUE(back.rescanFiles);
  EXPECT_EQ(test::ReadFile(dir.path() / "data.bin"), AllBytes());
  EXPECT_TRUE(fs::is_empty(trash / "files"));
  EXPECT_TRUE(fs::is_empty(trash / "info"));
  // The delete is undone already, so a second Undo finds nothing and says so.
  undo();
  EXPECT_EQ(t.boxTexts(), std::vector<std::string>{"There is no delete to undo."});
  // The zone is removed and tzset called again, so later tests see the usual local time.
  zone.unset("TZ");
  tzset();
}

TEST_F(TrashTest, ShiftDeleteAndTheToggleDeleteForGoodWithTheOldQuestion) {
  t.settings.confirmDelete = true;
  struct Case {
    bool toggle, shift;
    const char* question;
    bool trashed;
  } cases[] = {
      {false, false, "Confirm: Do you really want to move \"f\" to the trash?", true},
      {true, false, "Confirm: Do you really want to delete \"f\"?", false},
      {false, true, "Confirm: Do you really want to delete \"f\"?", false},
  };
  // Either the deleteForGood setting or a Shift delete turns the question to "delete" and skips
  // the trash.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    // The trash is removed each round, so a trashed "f" from a prior case cannot be mistaken for
    // this one's.
    fs::remove_all(trash);
    dir.write("f", "x");
    t.settings.deleteForGood = c.toggle;
    deleteFiles({"f"}, {Answer::Yes}, c.shift);
    EXPECT_EQ(t.boxTexts(), std::vector<std::string>{c.question});
    EXPECT_FALSE(fs::exists(dir.path() / "f"));
    EXPECT_EQ(fs::exists(trash / "files/f"), c.trashed);
  }
}

TEST_F(TrashTest, UndoNeverOverwritesAndKeepsWhatItCouldNotRestore) {
  dir.write("a", "old a");
  dir.write("b", "old b");
  deleteFiles({"a", "b"});
  // A new "a" now takes the name the first deleted file would come back to.
  dir.write("a", "new a");
  // Ok answers the message about "a" not being restored.
  t.desktop.answers = {Answer::Ok};
  undo();
  EXPECT_EQ(t.boxTexts(),
            std::vector<std::string>{"\"" + dir.str() +
                                     "/a\" was not restored: something of that name is there "
                                     "now.  It stays in the trash."});
  // The new "a" stays, "b" comes back and the old "a" stays in the trash.
  EXPECT_EQ(test::ReadFile(dir.path() / "a"), "new a");
  EXPECT_EQ(test::ReadFile(dir.path() / "b"), "old b");
  EXPECT_EQ(test::ReadFile(trash / "files/a"), "old a");

  // Once the name is free, the next Undo brings it back.
  fs::rename(dir.path() / "a", dir.path() / "a.new");
  undo();
  EXPECT_TRUE(t.boxTexts().empty());
  EXPECT_EQ(test::ReadFile(dir.path() / "a"), "old a");
}

TEST_F(TrashTest, NamesRoundTripThroughTheTrashInfo) {
  // 244 bytes of x, the two bytes of "é" and five of y make 251; with ".trashinfo" (10 bytes) the
  // name may be at most 245 bytes, and ending after the "é" would need 246, so it is cut to the
  // 244 x's.
  const std::string longName = std::string(244, 'x') + "\xc3\xa9" + "yyyyy";  // 251 bytes
  struct Case {
    std::string name;
    std::string trashName;  // the name in "files"
  } cases[] = {
      {"two words", "two words"},       {"100% sure", "100% sure"},
      {"line\nbreak", "line\nbreak"},   {"bytes \xff\xfe\x80", "bytes \xff\xfe\x80"},
      {"Gr\xc3\xbc\xc3\x9f" "e", "Gr\xc3\xbc\xc3\x9f" "e"}, {"a%2Fb", "a%2Fb"},
      // NAME.trashinfo must fit the file system: cut before the "é", never inside it.
      {longName, std::string(244, 'x')},
      // No UTF-8: cut a little short of the limit, not to nothing.
      {std::string(251, '\x80'), std::string(242, '\x80')},
  };
  const fs::path odd = dir.path() / "dir with % and space";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each file holds its own name as contents, so the restore check shows the right file came
    // back.
    const fs::path path = dir.write("dir with % and space/" + c.name, c.name);
    // The files sit in a directory whose name has a percent sign and a space, so the Path line
    // must escape both.
    const TrashOutcome out = MoveToTrash(path);
    ASSERT_EQ(out.result, TrashResult::Trashed) << out.error;
    EXPECT_EQ(out.item.name, c.trashName);
    const std::string info = infoOf(out.item.name);
    std::smatch line;
    ASSERT_TRUE(std::regex_search(info, line, std::regex("\nPath=([^\n]*)\n")));
    // The Path value may hold only these characters; everything else must be percent-escaped.
    EXPECT_TRUE(std::regex_match(line[1].str(), std::regex("[A-Za-z0-9%/._~!*'()-]+")))
        << line[1];
    // TrashInfoPath undoes the escaping and must give back the original path.
    EXPECT_EQ(TrashInfoPath(info), path.string());
    ASSERT_EQ(RestoreFromTrash(out.item).result, RestoreResult::Restored);
    EXPECT_EQ(test::ReadFile(path), c.name);
  }
  // Every case was restored, so no .trashinfo is left.
  EXPECT_TRUE(fs::is_empty(trash / "info"));
}

TEST_F(TrashTest, TheSameNameTwiceAndANameTakenByAnotherEntry) {
  const fs::path one = dir.write("one/f", "1"), two = dir.write("two/f", "2");
  // Both files are named "f": the second goes into the trash as "f.2".
  const TrashOutcome first = MoveToTrash(one), second = MoveToTrash(two);
  EXPECT_EQ(first.item.name, "f");
  EXPECT_EQ(second.item.name, "f.2");
  EXPECT_EQ(TrashInfoPath(infoOf("f.2")), two.string());

  // Another file manager restores the first and trashes a third under its name.
  fs::rename(trash / "files/f", one);
  const fs::path three = dir.write("three/f", "3");
  fs::rename(three, trash / "files/f");
  // The third file is trashed under "f" with its own .trashinfo, so "f" now names a different
  // entry.
  std::ofstream(trash / "info/f.trashinfo", std::ios::trunc)
      << TrashInfoText(three.string(), std::time(nullptr));
  // The first item's entry is no longer the one trashed, so it is Gone and the third file stays in
  // the trash.
  EXPECT_EQ(RestoreFromTrash(first.item).result, RestoreResult::Gone);
  EXPECT_EQ(test::ReadFile(trash / "files/f"), "3");
  // The second item is untouched by all this and still comes back.
  EXPECT_EQ(RestoreFromTrash(second.item).result, RestoreResult::Restored);
  EXPECT_EQ(test::ReadFile(two), "2");
}

TEST_F(TrashTest, ADirectoryGoesWholeWithItsSizeNoted) {
  dir.write("tree dir/sub/a", std::string(10000, 'a'));
  dir.write("tree dir/b", "b");
  t.settings.confirmDelete = true;
  t.desktop.answers = {Answer::Yes};
  OperationRequest request;
  request.currentDirectory = dir.str();
  request.highlighted = "tree dir";
  DeleteDirectory(t.doors, 1, request);
  EXPECT_EQ(t.boxTexts(), std::vector<std::string>{"Move directory \"" + dir.str() +
                                                   "/tree dir\" with all it holds to the trash?"});
  EXPECT_FALSE(fs::exists(dir.path() / "tree dir"));
  EXPECT_EQ(test::ReadFile(trash / "files/tree dir/sub/a"), std::string(10000, 'a'));

  struct stat info;
  // The .trashinfo's modification time is written into the directorysizes line.
  ASSERT_EQ(stat((trash / "info/tree dir.trashinfo").c_str(), &info), 0);
  // du -B1 -s gives the directory's disk usage in bytes; the size is the text before the tab.
  const std::string du = Output("du -B1 -s " + Quoted((trash / "files/tree dir").string()));
  // Each line is the size, that time and the percent-escaped name, here "tree%20dir".
  EXPECT_EQ(test::ReadFile(trash / "directorysizes"),
            du.substr(0, du.find('\t')) + " " + std::to_string(info.st_mtime) + " tree%20dir\n");

  undo();
  EXPECT_EQ(test::ReadFile(dir.path() / "tree dir/b"), "b");
  // Undo removes the directory's line, leaving the file empty.
  EXPECT_EQ(test::ReadFile(trash / "directorysizes"), "");
}

TEST_F(TrashTest, AFileInTheTrashIsDeletedForGoodOnlyAfterAsking) {
  dir.write("f", "x");
  deleteFiles({"f"});
  OperationRequest request;
  // Deleting an entry inside the trash's files directory asks whether to delete it for good.
  request.currentDirectory = (trash / "files").string();
  request.marked = {"f"};
  t.desktop.answers = {Answer::No};
  DeleteMarked(t.doors, 1, request);
  EXPECT_EQ(t.boxTexts(),
            std::vector<std::string>{"\"f\" is in the trash already.\n\nDelete it for good?"});
  // No keeps it in the trash.
  EXPECT_TRUE(fs::exists(trash / "files/f"));
}

// A directory the trash lies in cannot go into it: deleted for good only
// after a question that says why.
TEST_F(TrashTest, ADirectoryHoldingTheTrashIsDeletedForGoodOnlyAfterAsking) {
  // XDG_DATA_HOME holds the trash, as the trash itself does.
  const fs::path data = std::getenv("XDG_DATA_HOME");
  struct Case {
    fs::path directory;
    Answer answer;
  } cases[] = {{data, Answer::No}, {trash, Answer::No}, {trash, Answer::Yes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory.string());
    OperationRequest request;
    request.currentDirectory = c.directory.parent_path().string();
    request.highlighted = c.directory.filename().string();
    t.desktop.boxes.clear();
    // The first answer is for the question about the trash; Yes follows for any further
    // confirmation.
    t.desktop.answers = {c.answer, Answer::Yes};
    DeleteDirectory(t.doors, 1, request);
    ASSERT_FALSE(t.boxTexts().empty());
    EXPECT_EQ(t.boxTexts()[0], "\"" + c.directory.string() +
                                   "\" holds the trash, so it cannot go there.\n\n"
                                   "Delete it for good, with all that is in the trash?");
    // The directory is gone only when the first answer was Yes.
    EXPECT_EQ(fs::exists(c.directory), c.answer == Answer::No);
  }
}

TEST_F(TrashTest, GioListsWhatWasTrashed) {
  // command -v prints nothing when gio is not found.
  if (Output("command -v gio").empty()) GTEST_SKIP() << "gio is not installed";
  const std::string probe = Output("gio trash --list 2>&1");
  if (probe.find("not supported") != std::string::npos)
    GTEST_SKIP() << "gio has no trash here (no gvfs): " << probe;
  dir.write("seen by gio", "x");
  deleteFiles({"seen by gio"});
  // gio's listing has a tab before the original path.
  EXPECT_NE(Output("gio trash --list").find("\t" + dir.str() + "/seen by gio"),
            std::string::npos);
}

// The top of the file system a file lies on holds its trash.
TEST_F(TrashTest, AnotherFileSystemUsesItsOwnTrash) {
  // The per-user trash names on another file system carry the effective user id.
  const std::string uid = std::to_string(geteuid());
  struct Case {
    const char* name;
    std::function<void(const fs::path& top)> prepare;
    std::string trashBelowTop;
  } cases[] = {
      {"none yet", [](const fs::path&) {}, ".Trash-" + uid},
      {"a shared sticky .Trash",
       [](const fs::path& top) {
         fs::create_directory(top / ".Trash");
         chmod((top / ".Trash").c_str(), 01777);
       },
       ".Trash/" + uid},
      {"a .Trash without the sticky bit",
       [](const fs::path& top) {
         fs::create_directory(top / ".Trash");
         chmod((top / ".Trash").c_str(), 0777);
       },
       ".Trash-" + uid},
      {"a .Trash that is a link to a sticky directory",
       [](const fs::path& top) {
         fs::create_directory(top / "elsewhere");
         chmod((top / "elsewhere").c_str(), 01777);
         fs::create_symlink("elsewhere", top / ".Trash");
       },
       ".Trash-" + uid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tmpfs at top for each case, so one case's .Trash does not carry into the next.
    test::SmallTmpfs tmpfs(top, "1m");
    if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.why;
    // The cases show the rule: a shared .Trash is used, in a subdirectory named by the user id,
    // only when it is a real directory with the sticky bit; otherwise .Trash-uid at the top is
    // used.
    c.prepare(top);
    const fs::path file = top / "sub dir/f";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "on the tmpfs";
    const TrashOutcome out = MoveToTrash(file);
    ASSERT_EQ(out.result, TrashResult::Trashed) << out.error;
    const fs::path used = top / c.trashBelowTop;
    EXPECT_EQ(test::ReadFile(used / "files/f"), "on the tmpfs");
    // The first 30 bytes are the header and the Path line; the path is relative to the top of that
    // file system.
    EXPECT_EQ(test::ReadFile(used / "info/f.trashinfo").substr(0, 30),
              "[Trash Info]\nPath=sub%20dir/f\n");
    // A file on another file system never goes into the home trash.
    EXPECT_FALSE(fs::exists(trash / "files/f"));
    ASSERT_EQ(RestoreFromTrash(out.item).result, RestoreResult::Restored);
    EXPECT_EQ(test::ReadFile(file), "on the tmpfs");
  }
}

// A trash directory planted under the user's name by another user is not
// used: whoever owns it could read what goes there.
TEST_F(TrashTest, AnotherUsersTrashDirectoryIsNotUsed) {
  test::SmallTmpfs tmpfs(top, "1m");
  if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.why;
  const fs::path planted = top / (".Trash-" + std::to_string(geteuid()));
  fs::create_directory(planted);
  // The planted directory has the user's trash name but belongs to the ordinary user.
  ASSERT_EQ(chown(planted.c_str(), test::kOrdinaryId, test::kOrdinaryId), 0);
  std::ofstream(top / "f") << "x";
  const TrashOutcome out = MoveToTrash((top / "f").string());
  // The planted trash is refused with EPERM: nothing is moved and nothing is put into it.
  EXPECT_EQ(out.result, TrashResult::NoTrash);
  EXPECT_EQ(out.error, EPERM);
  EXPECT_TRUE(fs::exists(top / "f"));
  EXPECT_TRUE(fs::is_empty(planted));
}

// A trash another user could rename away and swap is not used, nor is what
// lies there later brought back as the user's.
TEST_F(TrashTest, ATrashAnotherUserCouldSwapIsNeitherUsedNorRestoredFrom) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a trash to another user";
  test::SmallTmpfs tmpfs(top, "1m");
  if (!tmpfs.mounted()) GTEST_SKIP() << tmpfs.why;
  const fs::path shared = top / ".Trash", own = top / ".Trash-0";
  fs::create_directory(shared);
  chmod(shared.c_str(), 01777);
  // A sticky shared .Trash that the ordinary user owns, not root.
  ASSERT_EQ(chown(shared.c_str(), test::kOrdinaryId, test::kOrdinaryId), 0);
  std::ofstream(top / "f") << "mine";
  // Root's file goes to .Trash-0 at the top instead, and the shared .Trash stays empty.
  TrashOutcome out = MoveToTrash((top / "f").string());
  ASSERT_EQ(out.result, TrashResult::Trashed) << out.error;
  EXPECT_EQ(test::ReadFile(own / "files/f"), "mine");
  EXPECT_TRUE(fs::is_empty(shared));

  // What the other user plants where the trash was, after renaming it away.
  const auto plant = [&](const fs::path& trashDir) {
    // The old trash is renamed away, and a new one with a planted "f" and a matching .trashinfo
    // takes its name.
    fs::rename(trashDir, top / "renamed away");
    fs::create_directories(trashDir / "files");
    fs::create_directories(trashDir / "info");
    chmod(trashDir.c_str(), 0700);
    std::ofstream(trashDir / "files/f") << "planted";
    std::ofstream(trashDir / "info/f.trashinfo") << TrashInfoText("f", std::time(nullptr));
  };
  struct Case {
    const char* name;
    std::function<void()> prepare;  // the trash as it was when "f" went in
    std::function<void()> tamper;
    fs::path trashDir;
  } cases[] = {
      {"the user's own top trash, given away",
       [] {}, [&] { plant(own); ASSERT_EQ(chown(own.c_str(), test::kOrdinaryId, 0), 0); }, own},
      {"the shared trash, no longer root's",
       [&] { ASSERT_EQ(chown(shared.c_str(), 0, 0), 0); },
       [&] {
         ASSERT_EQ(chown(shared.c_str(), test::kOrdinaryId, 0), 0);
         plant(shared / "0");
       },
       shared / "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without the renamed trash or root's own top trash.
    fs::remove_all(top / "renamed away");
    fs::remove_all(own);
    // prepare sets the trash up as it was when "f" went in; tamper then swaps it as another user
    // could.
    c.prepare();
    std::ofstream(top / "f") << "mine";
    out = MoveToTrash((top / "f").string());
    ASSERT_EQ(out.result, TrashResult::Trashed) << out.error;
    ASSERT_EQ(test::ReadFile(c.trashDir / "files/f"), "mine");
    c.tamper();
    const RestoreOutcome back = RestoreFromTrash(out.item);
    // The restore is refused with EPERM: the planted "f" stays and nothing comes back to top.
    EXPECT_EQ(back.result, RestoreResult::Failed);
    EXPECT_EQ(back.error, EPERM);
    EXPECT_FALSE(fs::exists(top / "f"));
    EXPECT_EQ(test::ReadFile(c.trashDir / "files/f"), "planted");
  }
}

// Where the trash is there but will not take the .trashinfo, the move
// fails with the reason; it is not taken for a missing trash.
TEST_F(TrashTest, ATrashThatWillNotTakeTheInfoFileSaysWhy) {
  if (const std::string why = mountForOrdinaryUser(); !why.empty()) GTEST_SKIP() << why;
  // The ordinary user's own trash at the top of the mount.
  const fs::path own = top / (".Trash-" + std::to_string(test::kOrdinaryId));
  fs::create_directories(own / "files");
  fs::create_directories(own / "info");
  chmod(own.c_str(), 0700);
  // 0500 leaves info without write permission, so no .trashinfo can be made there.
  chmod((own / "info").c_str(), 0500);
  std::ofstream(top / "f") << "x";
  test::HandOver({own});
  ASSERT_EQ(chown((top / "f").c_str(), test::kOrdinaryId, test::kOrdinaryId), 0);
  // top becomes writable by everyone, so the ordinary user may remove "f" from it.
  chmod(top.c_str(), 0777);
  ASSERT_TRUE(test::RunAsOrdinaryUser([&] {
    OperationRequest request;
    request.currentDirectory = top.string();
    request.marked = {"f"};
    t.desktop.answers = {Answer::Ok};
    DeleteMarked(t.doors, 1, request);
    EXPECT_EQ(t.boxTexts(), std::vector<std::string>{
                                "Move of \"f\" to the trash failed:  Permission denied"});
  }));
  // The failed move leaves "f" in place.
  EXPECT_TRUE(fs::exists(top / "f"));
}

// A user who may not make a trash at the top of the file system is asked,
// and the file is deleted for good only after Yes.
TEST_F(TrashTest, WithoutAUsableTrashItAsksThenDeletesForGood) {
  // top stays root's and 0755 here, so the ordinary user cannot make a trash at it.
  if (const std::string why = mountForOrdinaryUser(); !why.empty()) GTEST_SKIP() << why;
  const fs::path mine = top / "mine";
  fs::create_directory(mine);
  std::ofstream(mine / "f") << "x";
  test::HandOver({mine});
  ASSERT_TRUE(test::RunAsOrdinaryUser([&] {
    OperationRequest request;
    request.currentDirectory = mine.string();
    request.marked = {"f"};
    // No keeps the file after the question.
    t.desktop.answers = {Answer::No};
    DeleteMarked(t.doors, 1, request);
    EXPECT_EQ(t.boxTexts(), std::vector<std::string>{
                                "\"f\" cannot go to the trash: its file system has no trash "
                                "you may use (Permission denied).\n\nDelete it for good?"});
    EXPECT_TRUE(fs::exists(mine / "f"));
    t.desktop.answers = {Answer::Yes};
    // Yes deletes it for good and takes it out of the listing.
    EXPECT_EQ(DeleteMarked(t.doors, 1, request).unlisted, std::vector<std::string>{"f"});
  }));
  EXPECT_FALSE(fs::exists(mine / "f"));
  // Only "mine" is at the top, so no trash directory was created on the way.
  EXPECT_EQ(test::SortedNames(top), std::vector<std::string>{"mine"});
}

}  // namespace
}  // namespace qx
