// The command lines and questions of the contents window's commands.
#include <gtest/gtest.h>

#include "contents/command_lines.h"
#include "launch/execute.h"
#include "support/arc_entries.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

using test::EntriesNamed;

// Each case gives a member's plain file name and its extracted name without and with directories;
// "." and ".." parts are resolved and leading ones dropped, so "../../evil" keeps only "evil" and
// "a/./../b" with directories becomes "a/b", while a member that is only a directory or ".."
// yields an empty file name.
TEST(CommandLinesTest, FileAndExtractedNamesOfMembers) {
  struct Case {
    const char* member;
    const char* file;
    const char* withDirs;
  };
  // On Linux "\" is an ordinary character of a name; an absolute member, or
  // one with ".." parts, lands below the target.
  for (const Case& c :
       {Case{"README", "README", "README"}, Case{"dir/sub/b.c", "b.c", "dir/sub/b.c"},
        Case{"back\\slash.txt", "back\\slash.txt", "back\\slash.txt"}, Case{"dir/", "", "dir/"},
        Case{"/tmp/evil", "evil", "tmp/evil"}, Case{"../../evil", "evil", "evil"},
        Case{"a/./../b", "b", "a/b"}, Case{"..", "", ""}, Case{"sub/.", "", "sub"}}) {
    EXPECT_EQ(MemberFileName(c.member), c.file) << c.member;
    EXPECT_EQ(ExtractedName(c.member, false), c.file) << c.member;
    EXPECT_EQ(ExtractedName(c.member, true), c.withDirs) << c.member;
  }
}

TEST(CommandLinesTest, EveryNameAndTheArchiveAreQuotedOnce) {
  const ArcEntryList entries =
      EntriesNamed({"a.txt", "with space.txt", "$(touch pwned)", "it's"});
  // The marked indices {2, 0, 3, 1} come out sorted by name, whatever order they are given in, and
  // each name is quoted once, so "$(touch pwned)" reaches the archiver as plain text and "it's"
  // becomes 'it'\''s'.
  EXPECT_EQ(ArchiverCommand("unzip -o --", "/x/my arc.zip", MarkedNames(entries, {2, 0, 3, 1}))
                .text(),
            "unzip -o -- '/x/my arc.zip' '$(touch pwned)' 'a.txt' 'it'\\''s' 'with space.txt'");
  // With no marked names the line ends at the quoted archive.
  EXPECT_EQ(ArchiverCommand("unzip -t --", "/x/a.zip", {}).text(), "unzip -t -- '/x/a.zip'");
}

TEST(CommandLinesTest, AnOverlongLineIsRefusedNotCut) {
  test::ScriptedDesktop desktop;
  // The line is taken as the user typed it, unquoted, so its size is exactly the requested byte
  // count.
  const auto line = [](std::size_t bytes) { return ShellCommand::FromUser(std::string(bytes, 'x')); };
  // The limit is exclusive: one byte under kCommandBufferBytes fits with no box, while the full
  // count is refused with one box giving that count as 10752 and the allowed maximum as one less.
  EXPECT_TRUE(CommandFits(desktop, 0, line(kCommandBufferBytes - 1)));
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_FALSE(CommandFits(desktop, 0, line(kCommandBufferBytes)));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "The command line would be 10752 bytes long, but a command may have at most 10751 "
            "bytes.  Nothing was run; mark fewer files and try again.");
}

// The count picks the wording: 1 gives "file already exists" and "highlighted file", 2 gives the
// plural forms; every question offers Yes and No.
TEST(CommandLinesTest, QuestionsFollowTheirPluralRules) {
  test::ScriptedDesktop desktop;
  AskExtractOver(desktop, 0, 1);
  AskExtractOver(desktop, 0, 2);
  AskDeleteMembers(desktop, 0, 1);
  AskDeleteMembers(desktop, 0, 2);
  ASSERT_EQ(desktop.boxes.size(), 4u);
  EXPECT_EQ(desktop.boxes[0].text,
            "1 file already exists in the extraction directory.  Do you still want to extract?");
  EXPECT_EQ(desktop.boxes[1].text,
            "2 files already exist in the extraction directory.  Do you still want to extract?");
  EXPECT_EQ(desktop.boxes[2].text,
            "Are you sure you want to delete the highlighted file from the archive?");
  EXPECT_EQ(desktop.boxes[3].text,
            "Are you sure you want to delete the highlighted files from the archive?");
  for (const auto& box : desktop.boxes) EXPECT_EQ(box.buttons, Buttons::YesNo);
}

// With COMSPEC unset the processor is /bin/sh; only a name ending in ".sh", case ignored, goes
// through it, so "dir.sh/tool" runs directly, and every path is joined to the directory and quoted
// as one word.
TEST(CommandLinesTest, ExecRunsShellScriptsThroughTheCommandProcessor) {
  test::ScopedEnv env;
  env.unset("COMSPEC");
  EXPECT_EQ(ExecCommandLine("/w/Z$.1", "run.SH").text(), "'/bin/sh' '/w/Z$.1/run.SH'");
  EXPECT_EQ(ExecCommandLine("/w/Z$.1", "bin/run.sh").text(), "'/bin/sh' '/w/Z$.1/bin/run.sh'");
  EXPECT_EQ(ExecCommandLine("/w/Z$.1", "dir.sh/tool").text(), "'/w/Z$.1/dir.sh/tool'");
  EXPECT_EQ(ExecCommandLine("/w/Z$.1", "a b's").text(), "'/w/Z$.1/a b'\\''s'");
  // The processor is a program file: a path with a blank stays one word.
  env.set("COMSPEC", "/opt/my shell/sh");
  EXPECT_EQ(ExecCommandLine("/w", "x.sh").text(), "'/opt/my shell/sh' '/w/x.sh'");
}

// A staging name has "./" parts dropped and is refused when empty, absolute, climbing above its
// start with "..", or ending in "/".
TEST(CommandLinesTest, StagingNamesNeverLeaveTheWindowDirectory) {
  EXPECT_EQ(StagingName("README"), "README");
  EXPECT_EQ(StagingName("docs/./guide.txt"), "docs/guide.txt");
  for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "dir/"})
    EXPECT_FALSE(StagingName(bad)) << bad;
}

}  // namespace
}  // namespace qx
