/*
 * Runs ShellCommand texts through /bin/sh with popen and compares what comes out. Words added with
 * addWord must each arrive as exactly one argument, with every byte unchanged and nothing expanded
 * or executed. Text added with addUserText or appendUserText stays shell syntax. A Program path
 * stays one word whatever characters it holds.
 */
#include "platform/shell_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// What /bin/sh prints for the command.
std::string RunInShell(const ShellCommand& command) {
  // popen hands the text to /bin/sh -c, so the command is interpreted by the shell.
  std::FILE* pipe = popen(command.text().c_str(), "r");
  if (!pipe) return "<popen failed>";
  std::string out;
  char buffer[256];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Names that would change a command if they went in as shell text.
const std::vector<std::string> kAwkward = {
    "",
    "plain",
    "two  blanks\tand tab",
    "it's",
    "'",
    "''\"\"",
    "$(touch pwned)",
    "`touch pwned`",
    "$HOME ${PATH} ~",
    "a; touch pwned",
    "a && touch pwned | cat > pwned",
    "line\nbreak\n",
    "-n",
    "--help",
    "back\\slash\\\\",
    "*.?",
    "[ab]*",
    "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xFF\xFE",
    "!event #comment",
};

TEST(ShellCommand, EveryOutsideWordComesBackAsOneArgumentWithItsExactBytes) {
  test::Sandbox sandbox;
  // An unquoted "[ab]*" or "*.?" would expand to this file and change the output.
  sandbox.dir.write("ab.c", "");  // something for an unquoted glob to expand to
  // printf prints each argument followed by a NUL byte, so argument boundaries can be seen even
  // for empty or blank-filled words.
  ShellCommand command = ShellCommand::FromUser("printf '%s\\0'");
  std::string expected;
  for (const std::string& name : kAwkward) {
    command.addWord(name);
    expected += name + '\0';
  }
  EXPECT_EQ(RunInShell(command), expected);
  // If any word had run as a command, the file "pwned" would exist in the sandbox.
  EXPECT_FALSE(fs::exists(sandbox.dir.path() / "pwned"));
}

TEST(ShellCommand, TheUsersTextStaysShellText) {
  test::Sandbox sandbox;
  sandbox.env.set("QX_WORD", "from the environment");
  ShellCommand command = ShellCommand::FromUser("printf '%s|' \"$QX_WORD\"");
  // "x;" ends the first printf, which prints the expanded variable and "x". The second printf then
  // gets $QX_WORD as a literal quoted word. The empty text adds nothing.
  command.addUserText("").addUserText("x;").addUserText("printf '%s|'").addWord("$QX_WORD");
  EXPECT_EQ(RunInShell(command), "from the environment|x|$QX_WORD|");
  // Placeholder filling puts a quoted word inside the user's own quotes.
  ShellCommand joined = ShellCommand::FromUser("printf '%s' \"--file=");
  // The quoted word is closed and reopened around the user's double quotes. The blank, the double
  // quote and $c therefore all come out literally.
  joined.appendUserText("\"").appendQuoted("a b\"$c").appendUserText("\"\"");
  EXPECT_EQ(RunInShell(joined), "--file=a b\"$c");
}

TEST(ShellCommand, AProgramPathIsOneWordWhateverItHolds) {
  test::Sandbox sandbox;
  for (const std::string name : {"prog", "with blank", "it's $(x) -n"}) {
    const fs::path program =
        sandbox.dir.write("bin/" + name, "#!/bin/sh\nprintf '%s:' \"$#\" \"$@\"\n");
    fs::permissions(program, fs::perms(0755));
    ShellCommand command = ShellCommand::Program(program.string());
    command.addWord("a b").addUserText("c d");
    // "a b" stays one argument, while the user text "c d" is split into two. This gives 3
    // arguments whatever the program's name.
    EXPECT_EQ(RunInShell(command), "3:a b:c:d:") << name;
  }
  // A command that starts with a word has no leading blank, and the word is single-quoted.
  EXPECT_EQ(ShellCommand().addWord("first").text(), "'first'");
}

}  // namespace
}  // namespace qx
