/*
 * Checks ShellQuote by running each string through /bin/sh. ShellEcho puts the quoted text into a
 * printf command, runs it with popen and returns what the command printed. The test expects that
 * output to equal the input byte for byte. A file named ab.c gives an unquoted glob something to
 * expand to. Afterwards the test checks that no file named pwned appeared in the sandbox
 * directory.
 */
#include "frame/shell_quote.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/temp_dir.h"

namespace qx {
namespace {

// What /bin/sh prints for `printf '%s' <quoted text>`.
std::string ShellEcho(const std::string& text) {
  // With a %s format, printf prints its argument unchanged, so texts like -n, --help or
  // backslashes reach the output as they are, but only if the quoting passed them through intact.
  const std::string command = "printf '%s' " + ShellQuote(text);
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "<popen failed>";
  std::string out;
  char buffer[256];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST(ShellQuote, ShellGetsBackTheExactBytes) {
  test::Sandbox sandbox;
  sandbox.dir.write("ab.c", "");  // something for an unquoted glob to expand to
  const std::string nasty[] = {
      "",
      "plain",
      "two  blanks\tand tab",
      "it's",
      "'",
      "''\"\"",
      "$(touch pwned)",
      "`touch pwned`",
      "a; touch pwned",
      "a && touch pwned | cat > pwned",
      "line\nbreak\n",
      "-n",
      "--help",
      "back\\slash\\\\",
      "*.?",
      "[ab]*",
      "~ $HOME ${PATH}",
      "Grüße \xE2\x82\xAC \xFF\xFE",
      "!event #comment",
  };
  for (const std::string& text : nasty) EXPECT_EQ(ShellEcho(text), text) << text;
  EXPECT_FALSE(std::filesystem::exists(sandbox.dir.path() / "pwned"));
}

}  // namespace
}  // namespace qx
