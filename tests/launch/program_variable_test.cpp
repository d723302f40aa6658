#include "launch/program_variable.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/temp_dir.h"

namespace qx {
namespace {

// A program may be named by a variable, as the default macro "$SHELL" is.
TEST(ExpandProgramVariableTest, PutsTheVariablesWordsInThePlaceOfTheProgram) {
  test::Sandbox box;
  box.env.set("QX_PROG", " /opt/my ed  -s ");
  box.env.set("QX_BLANK", " \t");
  box.env.unset("QX_UNSET");
  const std::pair<const char*, const char*> cases[] = {
      {"$QX_PROG", "'/opt/my' 'ed' '-s'"},
      {"  ${QX_PROG} 'a b' $HOME", "'/opt/my' 'ed' '-s' 'a b' $HOME"},
      // No lone variable in the program's place: the text stays as written.
      {"$QX_UNSET x", "$QX_UNSET x"},
      {"$QX_BLANK x", "$QX_BLANK x"},
      {"$QX_PROGx", "$QX_PROGx"},
      {"$QX_PROG/bin", "$QX_PROG/bin"},
      {"${QX_PROG", "${QX_PROG"},
      {"$1 x", "$1 x"},
      {"echo $QX_PROG", "echo $QX_PROG"},
  };
  for (const auto& [text, expanded] : cases)
    EXPECT_EQ(ExpandProgramVariable(ShellCommand::FromUser(text)).text(), expanded) << text;
}

}  // namespace
}  // namespace qx
