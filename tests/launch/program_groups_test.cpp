/*
 * Tests of the program group list and of the QXGROUP.QX2 file that holds it: saving and loading,
 * the example group used when no file exists, how a save replaces the file, the parser's edge
 * cases, lookups by title, and copying, moving and appending entries. The list behind TheGroups is
 * shared by the whole process, so GroupFileTest points DPATH at a sandbox and empties the list
 * after every test.
 */
#include "launch/program_groups.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "frame/open_stream.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

using test::ReadFile;
using test::Sandbox;
namespace fs = std::filesystem;

// The exact header FormatGroups writes before the first group; the parse cases prepend it to each
// body.
const std::string kHeader =
    "\n QX group list.  Format:\n"
    " line #1: Group Title   #2-4: Group Autostart, Startmin, MinOnUse  #4: Prog Title  #5: "
    "Prog Path  #6: Prog  #7-12: FS, Max, Min, Keep, Autostart  repeat #5-12 for subsequent "
    "progs, then blank line, then next group if any...\n"
    " Delete or rename groups only from QX!  No comments below here...\n\n";

// Fixture for the tests that read or write the group file in the sandbox.
class GroupFileTest : public ::testing::Test {
 protected:
  void SetUp() override { box.env.set("DPATH", box.dir.str()); }
  void TearDown() override { DiscardAllGroups(); }
  Groups& groups() { return TheGroups().groups; }
  fs::path file() const { return box.dir.path() / "QXGROUP.QX2"; }

  Sandbox box;
};

TEST_F(GroupFileTest, SaveWritesTheLayoutAndLoadReadsItBack) {
  auto group = std::make_unique<ProgramGroup>();
  group->title = "Tools";
  group->setFlags(ProgramGroup::kAutoStart | ProgramGroup::kMinimizeOnUse);
  GroupProgram withPath{"Editor", "/tmp/x y", "vi 'a b'"};
  withPath.setFlags(GroupProgram::kMaximized | GroupProgram::kPrompt);
  group->programs.push_back(std::make_unique<GroupProgram>(withPath));
  group->programs.push_back(std::make_unique<GroupProgram>(GroupProgram{"Shell", "", "bash"}));
  groups().push_back(std::move(group));
  auto empty = std::make_unique<ProgramGroup>();
  empty->title = "Empty";
  groups().push_back(std::move(empty));

  ASSERT_EQ(SaveGroups(), 0);
  // Tools shows three group flag lines, 1, 0 and 1, for AutoStart and MinimizeOnUse. Each entry
  // takes nine lines: title, path, command and six flags. Editor's Maximized and Prompt become the
  // second and sixth of its flags, and every group ends with a blank line.
  EXPECT_EQ(ReadFile(file()), kHeader +
                                  "Tools\n1\n0\n1\n"
                                  "Editor\n/tmp/x y\nvi 'a b'\n0\n1\n0\n0\n0\n1\n"
                                  "Shell\n\nbash\n0\n0\n0\n0\n0\n0\n\n"
                                  "Empty\n0\n0\n0\n\n");
  // No QXGROUP.AGB is left beside the file after a save.
  EXPECT_FALSE(fs::exists(box.dir.path() / "QXGROUP.AGB"));

  DiscardAllGroups();
  ASSERT_EQ(LoadGroups(), 0);
  ASSERT_EQ(groups().size(), 2u);
  const ProgramGroup& tools = *groups()[0];
  EXPECT_EQ(tools.flags(), ProgramGroup::kAutoStart | ProgramGroup::kMinimizeOnUse);
  ASSERT_EQ(tools.programs.size(), 2u);
  EXPECT_EQ(*tools.programs[0], withPath);
  EXPECT_EQ(tools.programs[1]->path, "");
  EXPECT_TRUE(groups()[1]->programs.empty());
}

TEST_F(GroupFileTest, WithoutAFileTheExampleServesAndRemovingTheLastGroupDeletesIt) {
  ASSERT_EQ(LoadGroups(), 0);
  ASSERT_EQ(groups().size(), 1u);
  EXPECT_EQ(groups()[0]->title, "Example");
  ASSERT_EQ(groups()[0]->programs.size(), 9u);
  EXPECT_EQ(groups()[0]->programs[8]->title, "Zip w/ Password");
  EXPECT_EQ(groups()[0]->programs[8]->flags(), GroupProgram::kKeep);
  EXPECT_FALSE(fs::exists(file())) << "the defaults live in memory only";

  // The first save writes the example group out. The save after DiscardAllGroups, with an empty
  // list, removes the file.
  ASSERT_EQ(SaveGroups(), 0);
  ASSERT_TRUE(fs::exists(file()));
  DiscardAllGroups();
  ASSERT_EQ(SaveGroups(), 0);
  EXPECT_FALSE(fs::exists(file()));
}

// A save replaces the file whole as every control file is replaced: a private
// file stays private, a link is written through to its target, and no
// temporary is left beside it.
TEST_F(GroupFileTest, ASaveKeepsTheModeAndTheLinkAndLeavesNothingBeside) {
  const fs::path target = box.dir.write("kept/groups.txt", kHeader);
  chmod(target.c_str(), 0600);
  fs::create_symlink(target, file());
  // The linked target holds only the header, so the load yields an empty list before one group is
  // added.
  ASSERT_EQ(LoadGroups(), 0);
  groups().push_back(std::make_unique<ProgramGroup>());
  groups().back()->title = "Private";

  ASSERT_EQ(SaveGroups(), 0);
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(ReadFile(target), kHeader + "Private\n0\n0\n0\n\n");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  for (const fs::path& dir : {box.dir.path(), target.parent_path()})
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename();
      EXPECT_TRUE(name.find("QXGROUP") == std::string::npos || name == "QXGROUP.QX2") << name;
      EXPECT_TRUE(name.find("groups") == std::string::npos || name == "groups.txt") << name;
    }

  DiscardAllGroups();
  ASSERT_EQ(SaveGroups(), 0);
  EXPECT_FALSE(fs::exists(target)) << "an empty list deletes the file the link names";
}

TEST_F(GroupFileTest, AHeaderOnlyFileHoldsNoGroupsAndAnUnreadableOneLeavesTheList) {
  box.dir.write("QXGROUP.QX2", kHeader);
  ASSERT_EQ(LoadGroups(), 0);
  EXPECT_TRUE(groups().empty());

  // Found, but another writer holds it.
  std::optional<Stream> writer = OpenStream(file().string(), "+", ShareMode::DenyReadWrite);
  ASSERT_TRUE(writer);
  groups().push_back(std::make_unique<ProgramGroup>());
  EXPECT_EQ(LoadGroups(), -1);
  EXPECT_EQ(groups().size(), 1u);
}

TEST(GroupParse, ReadsTheEdgesOfTheFormat) {
  const std::string longLine(1500, 'x');
  struct Case {
    const char* name;
    std::string body;
    // Each group as "title:flags:entry titles separated by |"; entries' flags after "@".
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"any non-zero flag is on", "G\n2\n-1\n 7\nP\n\nc\n-1\n0\n2\nx\n0\n0\n\n",
       {"G:7:P@5"}},
      {"CR LF line ends", "G\r\n0\r\n1\r\n0\r\nP\r\n\r\nc\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n",
       {"G:2:P@8"}},
      {"two flag lines", "G\n1\n0\nP\n\nc\n0\n0\n0\n0\n0\n0\n\nH\n0\n0\n\n", {"G:1:P@0", "H:0:"}},
      {"two flag lines and a title starting with a digit",
       "G\n0\n0\n 3D\n/dir\nc\n0\n0\n0\n0\n0\n0\n", {"G:4:/dir@0"}},
      {"an empty line between entries ends the group",
       "G\n0\n0\n0\nA\n\na\n0\n0\n0\n0\n0\n0\n\nB\n\nb\n0\n0\n0\n0\n0\n0\n",
       {"G:0:A@0", "B:0:0@0"}},
      {"a line over 1025 characters stays whole",
       "G\n0\n0\n0\nP\n\n" + longLine + "\n0\n0\n0\n0\n0\n0\n\nH\n0\n0\n0\n\n",
       {"G:0:P@0", "H:0:"}},
      {"cut short in an entry", "G\n0\n0\n0\nP\n/dir\n", {"G:0:P@0"}},
  };
  for (const Case& c : cases) {
    const Groups groups = ParseGroups(kHeader + c.body);
    std::vector<std::string> got;
    for (const auto& g : groups) {
      std::string text = g->title + ":" + std::to_string(g->flags()) + ":";
      for (std::size_t i = 0; i < g->programs.size(); ++i)
        text += (i ? "|" : "") + g->programs[i]->title + "@" +
                std::to_string(g->programs[i]->flags());
      got.push_back(text);
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
  // cases[5] is the long-line case; its 1500-character command must come back unchanged.
  const Groups long_ = ParseGroups(kHeader + cases[5].body);
  EXPECT_EQ(long_[0]->programs[0]->command, longLine);
}

TEST(GroupParse, FlagsOtherThanZeroAreWrittenBackAsOne) {
  // Flag values of -1 and 2 are saved as 1.
  const Groups groups = ParseGroups(kHeader + "G\n2\n-1\n0\nP\n\nc\n-1\n0\n0\n0\n0\n2\n\n");
  EXPECT_EQ(FormatGroups(groups),
            kHeader + "G\n1\n1\n0\nP\n\nc\n1\n0\n0\n0\n0\n1\n\n");
}

TEST(GroupModel, TitlesAreFoundExactlyOrIgnoringCaseAndSelectionsReadAtMost31) {
  GroupList list;
  auto group = std::make_unique<ProgramGroup>();
  group->title = "Tools";
  const std::string longTitle(40, 'L');
  group->programs.push_back(std::make_unique<GroupProgram>(GroupProgram{"Émile", "", "x"}));
  group->programs.push_back(std::make_unique<GroupProgram>(GroupProgram{longTitle, "", "y"}));
  list.groups.push_back(std::move(group));

  // find compares titles exactly; findNoCase ignores case, including the case of É, but does not
  // treat É as E.
  EXPECT_EQ(list.find("tools"), nullptr);
  EXPECT_NE(list.findNoCase("tOOLS"), nullptr);
  const ProgramGroup& g = *list.groups[0];
  EXPECT_EQ(g.findNoCase("éMILE"), g.programs[0].get());
  EXPECT_EQ(g.findNoCase("Emile"), nullptr);
  // SelectionText keeps at most 31 characters, so the 40-character title cannot be found from it.
  EXPECT_EQ(g.find(SelectionText(longTitle)), nullptr);
  // Titles sort without regard to case; passing true reverses the order.
  EXPECT_EQ(SortedTitles({"b", "A", "c"}, false), (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_EQ(SortedTitles({"b", "A", "c"}, true), (std::vector<std::string>{"c", "b", "A"}));
}

TEST_F(GroupFileTest, MoveKeepsTheOrderOfTheOthersAndCopyCopiesEveryField) {
  ProgramGroup source, target;
  for (const char* title : {"a", "b", "c"})
    source.programs.push_back(std::make_unique<GroupProgram>(GroupProgram{title, "/p", "cmd"}));
  source.programs[1]->setFlags(GroupProgram::kKeep | GroupProgram::kAutoStart);
  // The copy is appended to target, and every field, flags included, compares equal.
  CopyProgram(*source.programs[1], target);
  ASSERT_EQ(target.programs.size(), 1u);
  EXPECT_EQ(*target.programs[0], *source.programs[1]);
  // Moving removes "b" from source while keeping "a" before "c", and appends it after the copy
  // already in target.
  MoveProgram(source, *source.programs[1], target);
  EXPECT_EQ(ProgramTitles(source), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(ProgramTitles(target), (std::vector<std::string>{"b", "b"}));
}

TEST_F(GroupFileTest, AddingAnEntryChecksItsProgramButAppendsItAnyway) {
  test::ScriptedDesktop desktop;
  // Enter answers the box that reports the missing program; the entry is appended all the same.
  desktop.answers = {Answer::Enter};
  ProgramGroup group;
  AppendProgram(desktop, kDesktopWindow, group, {"Gone", "", "no-such-program-here --x"});
  ASSERT_EQ(group.programs.size(), 1u);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_NE(desktop.boxes[0].text.find("no-such-program-here"), std::string::npos);
}

}  // namespace
}  // namespace qx
