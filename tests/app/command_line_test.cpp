/*
 * Checks ReadCommandLine against tables of argument lists. Each case gives the words as typed and
 * the action, arguments and options the parse must yield, or, for a wrong line, the Wrong action
 * and a piece of the problem text. Together the tables pin down the rules: an option counts only
 * as the first word, and "--" ends the options once, so a second "--" is passed through as an
 * argument. --unlock is a prefix to the window action, not an action of its own.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

using Action = CommandLine::Action;
using Words = std::vector<std::string>;

TEST(CommandLineTest, OptionsOnlyAsTheFirstArgumentAndDashDashEndsThem) {
  struct Case {
    Words given;
    Action action;
    Words arguments;
  };
  // After the first word, a word that looks like an option stays an argument unless the action
  // reads options of its own, as --list, --extract, --add and --convert do. Even there, "--" makes
  // the rest arguments: {"--extract", "a.zip", "m1", "-d", "out", "--", "-d"} takes out as the
  // directory and keeps the last "-d" as a member.
  const Case cases[] = {
      {{}, Action::Windows, {}},
      {{"--help"}, Action::Help, {}},
      {{"--version"}, Action::Version, {}},
      {{"--list", "a.zip"}, Action::List, {"a.zip"}},
      {{"--detect", "--", "--help"}, Action::Detect, {"--help"}},
      {{"--", "--help"}, Action::Windows, {"--help"}},
      {{"--", "--", "x"}, Action::Windows, {"--", "x"}},
      {{"a.zip", "--help"}, Action::Windows, {"a.zip", "--help"}},
      {{"-"}, Action::Windows, {"-"}},
      {{"WINDOW"}, Action::Windows, {"WINDOW"}},
      {{"--unlock"}, Action::Windows, {}},
      {{"--unlock", "a.zip"}, Action::Windows, {"a.zip"}},
      {{"a.zip", "--unlock"}, Action::Windows, {"a.zip", "--unlock"}},
      {{"--extract", "a.zip", "m1", "-d", "out", "--", "-d"}, Action::Extract,
       {"a.zip", "m1", "-d"}},
      {{"--add", "a.7z", "f", "--", "-g"}, Action::Add, {"a.7z", "f", "-g"}},
      {{"--convert", "--keep", "a.zip", "7Z"}, Action::Convert, {"a.zip", "7Z"}},
      {{"--test", "a.zip"}, Action::Test, {"a.zip"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.given);
    // The problem text is printed on failure, so a case that was wrongly refused shows why.
    EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.given) << line.problem;
    EXPECT_EQ(line.arguments, c.arguments) << testing::PrintToString(c.given);
    // unlock is expected only when --unlock is the very first word; in {"a.zip", "--unlock"} it is
    // just an argument.
    EXPECT_EQ(line.unlock, !c.given.empty() && c.given[0] == "--unlock");
  }
}

TEST(CommandLineTest, BatchOptionsAreRead) {
  // --null and --json may come before or after the archive.
  EXPECT_EQ(ReadCommandLine({"--list", "--null", "a"}).listFormat, ListFormat::Null);
  EXPECT_EQ(ReadCommandLine({"--list", "a", "--json"}).listFormat, ListFormat::Json);
  // After "--", --json is an archive name, so the format stays Lines.
  EXPECT_EQ(ReadCommandLine({"--list", "--", "--json"}).listFormat, ListFormat::Lines);
  EXPECT_EQ(ReadCommandLine({"--extract", "a", "-d", "out"}).directory, "out");
  // --keep is also read when it comes after the arguments.
  EXPECT_TRUE(ReadCommandLine({"--convert", "a", "ZIP", "--keep"}).keepOld);
}

// A wrong command line is said, never taken for paths to open in windows.
TEST(CommandLineTest, AWrongCommandLineSaysWhy) {
  struct Case {
    Words given;
    const char* problem;
  };
  // Each problem is matched as a substring of line.problem, so a case names only its telling part,
  // such as the usage line shown when arguments are missing.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"-x", "a.zip"}, "unknown option \"-x\""},
      {{"--list", "--bogus", "a.zip"}, "unknown option \"--bogus\" for --list"},
      {{"--list", "--null", "--json", "a"}, "exclude each other"},
      {{"--list"}, "qx --list [--null | --json] ARCHIVE"},
      {{"--list", "a", "b"}, "wrong number of arguments"},
      {{"--help", "a.zip"}, "qx --help"},
      {{"--version", "x"}, "qx --version"},
      {{"--extract"}, "qx --extract ARCHIVE"},
      {{"--extract", "a", "-d"}, "-d takes one directory"},
      {{"--extract", "a", "-d", "x", "-d", "y"}, "-d takes one directory"},
      {{"--extract", "a", "-d", ""}, "-d takes one directory"},
      {{"--extract", "", "m"}, "--extract needs a name"},
      {{"--add", "a.zip"}, "qx --add ARCHIVE FILE..."},
      {{"--convert", "a.zip"}, "qx --convert [--keep] ARCHIVE TYPE"},
      {{"--convert", "a.zip", ""}, "the name of an archiver"},
      {{"--test", "--null", "a"}, "unknown option \"--null\" for --test"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.given);
    // Every case must give Wrong, never Windows, so a mistyped option is never opened as a file.
    EXPECT_EQ(line.action, Action::Wrong) << testing::PrintToString(c.given);
    EXPECT_NE(line.problem.find(c.problem), std::string::npos)
        << testing::PrintToString(c.given) << ": " << line.problem;
  }
}

}  // namespace
}  // namespace qx
