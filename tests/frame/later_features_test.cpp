// Features not built yet: a plain message to the window that asked.
#include <gtest/gtest.h>

#include "frame/later_features.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

TEST(LaterFeaturesTest, EachCommandSaysPlainlyThatItIsNotAvailableYet) {
  test::ScriptedDesktop desktop;
  LaterFeatures later(desktop);
  later.runMacro(7, 5, MacroArguments{});
  later.programSetup(7);
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, "\"Macro 5\" is not available in this version of QX yet.");
  EXPECT_EQ(desktop.boxes[0].owner, 7u);
  EXPECT_EQ(desktop.boxes[1].text, "\"Prog Setup\" is not available in this version of QX yet.");
}

}  // namespace
}  // namespace qx
