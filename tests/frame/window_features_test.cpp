// Without the window module the features say plainly that they are not there.
#include <gtest/gtest.h>

#include "frame/window_features.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

TEST(WindowFeaturesTest, EachCommandSaysPlainlyThatItIsNotAvailableYet) {
  test::ScriptedDesktop desktop;
  WindowFeatures features(desktop);
  features.runMacro(7, 5, MacroArguments{});
  features.programSetup(7);
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, "\"Macro 5\" is not available in this version of QX yet.");
  EXPECT_EQ(desktop.boxes[0].owner, 7u);
  EXPECT_EQ(desktop.boxes[1].text, "\"Prog Setup\" is not available in this version of QX yet.");
}

}  // namespace
}  // namespace qx
