/*
 * Tests the association list: saving and loading its file in the directory named by DPATH,
 * building the shell command for an associated program, running the first association whose mask
 * fits, and the Add and Del commands of the Associate dialog. The fixture points DPATH at a
 * sandbox and clears the global list after each test, so no test sees another's associations.
 * ScriptedDesktop records every message box and tone and plays back queued answers, which lets the
 * tests check both what was asked and what the list became.
 */
#include "launch/association.h"

#include <gtest/gtest.h>

#include "frame/frame_state.h"
#include "launch/associate_commands.h"
#include "launch/launch_fixtures.h"
#include "launch/run_associated.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

using test::ReadFile;
using test::Sandbox;
using test::ScriptedDesktop;
namespace fs = std::filesystem;

// The header fills the first five lines of the file (an empty line, three text lines, another
// empty line). The CRLF case below shows that loading skips five lines whatever they hold; each
// record after them is a mask, a program, four flags written as 0 or 1, and an empty line.
const std::string kHeader =
    "\n QX association list.  Format:\n"
    " line #1: filemask   line #2: prog to run  lines #3-6: FS, Max, Min, Keep   repeat as "
    "required for more associations\n"
    " Safe to delete, add and rename associations.  No comments below here...\n\n";

class AssociationTest : public ::testing::Test {
 protected:
  // DPATH alone decides where the association file is written and read.
  void SetUp() override { box.env.set("DPATH", box.dir.str()); }
  // TheAssociations is shared by the whole process, so it is emptied here to keep one test's list
  // out of the next.
  void TearDown() override { TheAssociations().list.clear(); }
  std::vector<Association>& list() { return TheAssociations().list; }
  fs::path file() const { return box.dir.path() / "QXASSOC.QX2"; }

  Sandbox box;
  ScriptedDesktop desktop;
};

TEST_F(AssociationTest, SaveWritesTheDocumentedLayoutAndLoadReadsItBack) {
  // The third record's leading and trailing spaces in the program must survive the round trip.
  const std::vector<Association> saved = {
      {"*.txt", "myview %* /r", {false, true, false, true}},
      {"*.c", "editor %! %*", {true, false, false, false}},
      {"read me*", " spaced program ", {false, false, true, false}},
  };
  list() = saved;
  ASSERT_EQ(SaveAssociations(), 0);
  EXPECT_EQ(ReadFile(file()), kHeader +
                                  "*.txt\nmyview %* /r\n0\n1\n0\n1\n\n"
                                  "*.c\neditor %! %*\n1\n0\n0\n0\n\n"
                                  "read me*\n spaced program \n0\n0\n1\n0\n\n");
  // A save that succeeds leaves no QXASSOC.ASB file behind.
  EXPECT_FALSE(fs::exists(box.dir.path() / "QXASSOC.ASB"));
  list().clear();
  EXPECT_EQ(LoadAssociations(desktop), 0);
  EXPECT_EQ(list(), saved);
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(AssociationTest, WithoutAFileTheDefaultsServeAndSavingNoneDeletesIt) {
  // With no file at all, loading returns 0 and fills the list with the three defaults.
  EXPECT_EQ(LoadAssociations(desktop), 0);
  EXPECT_EQ(list(), DefaultAssociations());
  ASSERT_EQ(list().size(), 3u);

  // Saving an empty list deletes the file, so the next load falls back to the defaults again.
  list() = {{"*.x", "x", {}}};
  ASSERT_EQ(SaveAssociations(), 0);
  ASSERT_TRUE(fs::exists(file()));
  list().clear();
  ASSERT_EQ(SaveAssociations(), 0);
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_EQ(LoadAssociations(desktop), 0);
  EXPECT_EQ(list(), DefaultAssociations());

  // A file without records gives none.
  box.dir.write("QXASSOC.QX2", kHeader);
  // A file holding only the header loads as an empty list rather than the defaults: an absent file
  // and an empty file mean different things.
  EXPECT_EQ(LoadAssociations(desktop), 0);
  EXPECT_TRUE(list().empty());
}

TEST_F(AssociationTest, SavingWhereNothingCanBeWrittenFails) {
  // A DPATH that does not exist makes the save fail with -1.
  box.env.set("DPATH", (box.dir.path() / "missing" / "dir").string());
  list() = {{"*.x", "x", {}}};
  EXPECT_EQ(SaveAssociations(), -1);
}

// An empty list deletes the file; a file that stays would bring the old
// associations back at the next start.
TEST_F(AssociationTest, SavingNoneFailsWhenTheFileStays) {
  // A directory named like the association file cannot be deleted, so saving an empty list must
  // report -1 and leave it.
  box.dir.write("QXASSOC.QX2/kept", "x");
  list().clear();
  EXPECT_EQ(SaveAssociations(), -1);
  EXPECT_TRUE(fs::exists(file()));
}

// A damaged file loads its complete records and says it is damaged when it
// ends inside a record.
TEST_F(AssociationTest, DamagedFilesLoadWhatTheyCan) {
  // A load returns -1 and shows exactly one box only when the file ends inside a record. A last
  // line without a line feed still completes its record, and a 3000-byte program line is kept
  // whole.
  const std::string record = "*.a\nprog a\n1\n0\n0\n0\n\n";
  const std::string longProgram(3000, 'p');
  struct Case {
    std::string name;
    std::string content;
    std::size_t records;
    bool screwed;
  } cases[] = {
      {"cut after the mask", kHeader + record + "*.b\n", 1, true},
      {"cut in the numbers", kHeader + record + "*.b\nprog\n1\n0\n", 1, true},
      {"no line end at the end", kHeader + record + "*.b\nprog\n1\n0\n0\n7", 2, false},
      {"short header", "\n\n", 0, false},
      {"junk", kHeader + "zz\x01\x02\xff\n\n\n\nnot a number\nx\n1\n\n", 1, true},
      {"CRLF lines", "\r\n\r\n\r\n\r\n\r\n*.a\r\nprog a\r\n1\r\n0\r\n0\r\n0\r\n\r\n", 1, false},
      {"long line stays whole", kHeader + "*.l\n" + longProgram + "\n0\n0\n0\n0\n\n" + record, 2,
       false},
  };
  for (const Case& c : cases) {
    desktop.boxes.clear();
    box.dir.write("QXASSOC.QX2", c.content);
    EXPECT_EQ(LoadAssociations(desktop), c.screwed ? -1 : 0) << c.name;
    EXPECT_EQ(list().size(), c.records) << c.name;
    ASSERT_EQ(desktop.boxes.size(), c.screwed ? 1u : 0u) << c.name;
    if (c.screwed) {
      EXPECT_EQ(desktop.boxes[0].text, "Your QXASSOC.QX2 is screwed up.");
    }
  }
  // After the loop the list holds the last case: the long program first, then the ordinary record.
  EXPECT_EQ(list()[0].program, longProgram);
  EXPECT_EQ(list()[1].mask, "*.a");
  // Loading strips the CR of each CRLF line, so the mask, the program and the flags compare equal
  // to plain values.
  box.dir.write("QXASSOC.QX2", "\r\n\r\n\r\n\r\n\r\n*.a\r\nprog a\r\n1\r\n0\r\n0\r\n0\r\n\r\n");
  LoadAssociations(desktop);
  EXPECT_EQ(list()[0], (Association{"*.a", "prog a", {true, false, false, false}}));
}

// %* takes the single-quoted path and %! the quoted folder, each only at its first place. Without
// a %* the path is appended, as "x %!" gives the folder and then the path. A trailing backslash
// from the user is dropped before the appended path.
TEST(AssociatedCommand, PlaceholdersTakeTheQuotedPathAndFolder) {
  struct Case {
    const char* program;
    const char* expected;
  } cases[] = {
      {"myview %* /r", "myview '/a/b c.txt' /r"},
      {"myview", "myview '/a/b c.txt'"},
      {"cd %! && x %*", "cd '/a' && x '/a/b c.txt'"},
      {"x %* %* %! %!", "x '/a/b c.txt' %* '/a' %!"},
      {"x %!", "x '/a' '/a/b c.txt'"},
      {"x \\", "x  '/a/b c.txt'"},  // the user's escape before the appended path goes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AssociatedCommand(c.program, "/a/b c.txt", "/a").text(), c.expected) << c.program;
  }
  // A quote inside the path is written as '\'' so the whole path stays one shell word.
  EXPECT_EQ(AssociatedCommand("v", "/it's", "/").text(), "v '/it'\\''s'");
  // A "%!" in the path is part of the name, not a place for the folder.
  EXPECT_EQ(AssociatedCommand("v %* %!", "/a/%!b", "/$(x)").text(), "v '/a/%!b' '/$(x)'");
  EXPECT_EQ(AssociatedCommand("v %! %*", "/a/%!b", "/f").text(), "v '/f' '/a/%!b'");
}

// The words /bin/sh makes of `command` run after "printf '%s\0'".
std::vector<std::string> ShellWords(const std::string& command) {
  // printf ends each argument with a NUL byte, so splitting the output at NULs gives the words
  // exactly as the shell parsed them, spaces included.
  FILE* shell = popen(("printf '%s\\0' " + command).c_str(), "r");
  std::string out;
  char buffer[512];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, shell)) > 0;) out.append(buffer, n);
  pclose(shell);
  std::vector<std::string> words;
  for (std::size_t start = 0, end; (end = out.find('\0', start)) != std::string::npos;
       start = end + 1)
    words.push_back(out.substr(start, end - start));
  return words;
}

// Whatever quotes the user put around a placeholder, the path and the folder
// stay literal words.
TEST(AssociatedCommand, QuotedPlaceholdersStayLiteral) {
  Sandbox box;
  // The path and the folder carry spaces, a semicolon, quotes, a backquote, a backslash and
  // $(...); a file named pwned in the sandbox would show that a substitution ran.
  const std::string path = "/x/a b;$(touch pwned)'\"`\\.txt";
  const std::string folder = "/x/$(touch pwned)";
  using Words = std::vector<std::string>;
  struct Case {
    const char* program;
    Words words;
  } cases[] = {
      {"%* %!", {path, folder}},
      {"\"%*\" '%!'", {path, folder}},
      {"'<%*>' \"<%!>\"", {"<" + path + ">", "<" + folder + ">"}},
      {"\\%* \"\\%!\"", {path, folder}},
      {"\"a\\\"\" 'b\\' %!", {"a\"", "b\\", folder, path}},
      {"'open", {}},  // the user's own unclosed quote: the shell refuses it all
  };
  // Each case, whatever quotes or backslashes surround the placeholders, must give the path and
  // the folder back as literal words; only the user's own unclosed quote makes the shell return no
  // words.
  for (const Case& c : cases)
    EXPECT_EQ(ShellWords(AssociatedCommand(c.program, path, folder).text()), c.words) << c.program;
  EXPECT_FALSE(fs::exists(box.dir.path() / "pwned"));
}

TEST_F(AssociationTest, FirstFittingMaskRunsItsProgram) {
  QX_NEED_TERMINAL(box.env);
  const fs::path first = box.dir.path() / "first";
  const fs::path second = box.dir.path() / "second";
  list() = {
      {"*.txt;*.doc",
       test::RecordingScript(box.dir, "zero", box.dir.path() / "never").string(),
       {}},
      {"*.txt", test::RecordingScript(box.dir, "one", first).string() + " %*", {}},
      {"*.*", test::RecordingScript(box.dir, "two", second).string() + " %! %*", {}},
  };
  // The first entry's mask, containing a semicolon, fits none of these names, since the never file
  // is not created. README.TXT fits *.txt whatever its case, and *.* also fits MAKEFILE, which has
  // no dot.
  EXPECT_EQ(RunAssociated(desktop, 1, "/x/README.TXT", "/x"), 0);
  EXPECT_EQ(test::WaitForRecord(first), std::vector<std::string>{"/x/README.TXT"});
  EXPECT_EQ(RunAssociated(desktop, 1, "/x/y.gz", "/x"), 0);
  EXPECT_EQ(test::WaitForRecord(second), (std::vector<std::string>{"/x", "/x/y.gz"}));
  // The old record is removed so that WaitForRecord waits for the next run instead of reading the
  // previous one.
  fs::remove(second);
  EXPECT_EQ(RunAssociated(desktop, 1, "/x/MAKEFILE", "/x"), 0);
  EXPECT_EQ(test::WaitForRecord(second), (std::vector<std::string>{"/x", "/x/MAKEFILE"}));
  EXPECT_FALSE(fs::exists(box.dir.path() / "never"));
  list().clear();
  // With no association fitting, RunAssociated returns -1 and shows no box.
  EXPECT_EQ(RunAssociated(desktop, 1, "/x/a.txt", "/x"), -1);
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(AssociationTest, OverlongAssociatedCommandIsRefused) {
  // A command over the limit still returns 0, but nothing runs and a box names the 3095-byte
  // maximum.
  list() = {{"*", "true " + std::string(3000, 'x') + " %*", {}}};
  EXPECT_EQ(RunAssociated(desktop, 1, "/x/" + std::string(200, 'n'), "/x"), 0);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_NE(desktop.boxes[0].text.find("at most 3095 bytes"), std::string::npos);
}

// The Add command of the Associate dialog.
TEST_F(AssociationTest, AddAsksAboutEachEqualMask) {
  // b differs from a only in the case of its mask, so each a counts as an equal mask. Every equal
  // entry is asked about in turn: Yes replaces that entry in place, No moves on to the next, No to
  // all of them appends, and Cancel or a failed box changes nothing.
  const Association a{"*.txt", "true", {}};
  const Association b{"*.TXT", "true two", {true, false, false, true}};
  const Association c{"*.c", "true", {}};
  struct Case {
    std::string name;
    std::vector<Association> before;
    std::vector<Answer> answers;
    AddOutcome outcome;
    std::vector<Association> after;
  } cases[] = {
      {"yes replaces the first in place", {a, c}, {Answer::Yes}, AddOutcome::Replaced, {b, c}},
      {"no then yes replaces the second",
       {a, c, a},
       {Answer::No, Answer::Yes},
       AddOutcome::Replaced,
       {a, c, b}},
      {"no to all appends", {a, c}, {Answer::No}, AddOutcome::Appended, {a, c, b}},
      {"cancel adds nothing",
       {a, c, a},
       {Answer::No, Answer::Cancel},
       AddOutcome::Cancelled,
       {a, c, a}},
      {"a closed box adds nothing", {a}, {Answer::Error}, AddOutcome::Cancelled, {a}},
      {"a new mask appends without asking", {c}, {}, AddOutcome::Appended, {c, b}},
  };
  for (Case& cs : cases) {
    desktop.boxes.clear();
    desktop.answers.assign(cs.answers.begin(), cs.answers.end());
    EXPECT_EQ(AddAssociation(desktop, 9, cs.before, b), cs.outcome) << cs.name;
    EXPECT_EQ(cs.before, cs.after) << cs.name;
    ASSERT_EQ(desktop.boxes.size(), cs.answers.size()) << cs.name;
    for (const test::RecordedBox& box : desktop.boxes) {
      EXPECT_EQ(box.text, "Mask \"*.TXT\" already in use; replace existing entry?");
      EXPECT_EQ(box.buttons, Buttons::YesNoCancel);
    }
  }
}

TEST_F(AssociationTest, AddRefusesEmptyFieldsAndWarnsAboutBadPrograms) {
  std::vector<Association> l;
  // Empty fields and any CR or LF in the mask or the program are refused with a tone, the first at
  // 100 Hz; all five refusals leave the list empty.
  EXPECT_EQ(AddAssociation(desktop, 9, l, {"", "true", {}}), AddOutcome::Refused);
  EXPECT_EQ(AddAssociation(desktop, 9, l, {"*.x", "", {}}), AddOutcome::Refused);
  // A line break would not survive the file: a lone CR mask would vanish on
  // reading and shift every later record.
  EXPECT_EQ(AddAssociation(desktop, 9, l, {"\r", "true", {}}), AddOutcome::Refused);
  EXPECT_EQ(AddAssociation(desktop, 9, l, {"*.x\r", "true", {}}), AddOutcome::Refused);
  EXPECT_EQ(AddAssociation(desktop, 9, l, {"*.x", "true\nrm -rf ~", {}}), AddOutcome::Refused);
  EXPECT_TRUE(l.empty());
  EXPECT_EQ(desktop.tones.size(), 5u);
  EXPECT_EQ(desktop.tones[0].hz, 100);
  box.dir.write("data", "x");
  // A program that cannot be found or is not executable only brings a warning box; the association
  // is still appended.
  EXPECT_EQ(AddAssociation(desktop, 9, l, {"*.a", "nonesuch %*", {}}), AddOutcome::Appended);
  EXPECT_EQ(AddAssociation(desktop, 9, l, {"*.b", "./data", {}}), AddOutcome::Appended);
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, "Program \"nonesuch %*\" not found.");
  EXPECT_EQ(desktop.boxes[1].text, "File \"./data\" doesn't appear to be executable.");
  EXPECT_EQ(desktop.boxes[1].icon, Icon::Warning);
  EXPECT_EQ(l.size(), 2u);
}

TEST_F(AssociationTest, DelAsksWhenConfirmingAndRefusesWithoutASelection) {
  std::vector<Association> l = {{"*.a", "a", {}}, {"*.b", "b", {}}};
  // A selection of -1 is refused with a tone and deletes nothing.
  EXPECT_FALSE(DeleteAssociation(desktop, 9, l, -1, true));
  EXPECT_EQ(desktop.tones.size(), 1u);
  desktop.answers = {Answer::No, Answer::Yes};
  // With confirmation on, No keeps the entry and Yes deletes it.
  EXPECT_FALSE(DeleteAssociation(desktop, 9, l, 1, true));
  EXPECT_TRUE(DeleteAssociation(desktop, 9, l, 1, true));
  EXPECT_EQ(desktop.boxes[0].text, "Delete association for \"*.b\"?");
  // With confirmation off the entry goes without a box; deleting from the emptied list fails and
  // sounds the second tone.
  EXPECT_TRUE(DeleteAssociation(desktop, 9, l, 0, false));
  EXPECT_TRUE(l.empty());
  EXPECT_FALSE(DeleteAssociation(desktop, 9, l, 0, false));
  EXPECT_EQ(desktop.tones.size(), 2u);
}

}  // namespace
}  // namespace qx
