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
  const Case cases[] = {
      {{}, Action::Windows, {}},
      {{"--help"}, Action::Help, {}},
      {{"--help", "a.zip"}, Action::Help, {}},
      {{"--version"}, Action::Version, {}},
      {{"--list", "a.zip"}, Action::List, {"a.zip"}},
      {{"--detect", "--help"}, Action::Detect, {"--help"}},
      {{"--", "--help"}, Action::Windows, {"--help"}},
      {{"--", "--", "x"}, Action::Windows, {"--", "x"}},
      {{"a.zip", "--help"}, Action::Windows, {"a.zip", "--help"}},
      // An option with the wrong number of words is a name like any other.
      {{"--list"}, Action::Windows, {"--list"}},
      {{"--version", "x"}, Action::Windows, {"--version", "x"}},
      {{"WINDOW"}, Action::Windows, {"WINDOW"}},
      {{"--unlock"}, Action::Windows, {}},
      {{"--unlock", "a.zip"}, Action::Windows, {"a.zip"}},
      {{"a.zip", "--unlock"}, Action::Windows, {"a.zip", "--unlock"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.given);
    EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.given);
    EXPECT_EQ(line.arguments, c.arguments) << testing::PrintToString(c.given);
    EXPECT_EQ(line.unlock, !c.given.empty() && c.given[0] == "--unlock");
  }
}

}  // namespace
}  // namespace qx
