// The doors to later features: a plain message while a door is empty.
#include <gtest/gtest.h>

#include "frame/later_features.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

TEST(LaterFeaturesTest, MacrosSayPlainlyWhenNoRunnerIsThereAndReachTheRunnerOtherwise) {
  test::ScriptedDesktop desktop;
  RunMacro(desktop, 7, 5, MacroArguments{});
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "\"Macro 5\" is not available in this version of QX yet.");
  EXPECT_EQ(desktop.boxes[0].owner, 7u);

  int ran = -1;
  MacroArguments seen;
  TheLaterFeatures().runMacro = [&](WindowId, int n, const MacroArguments& a) {
    ran = n;
    seen = a;
  };
  RunMacro(desktop, 7, 23, MacroArguments{"a.zip", "line"});
  TheLaterFeatures().runMacro = nullptr;
  EXPECT_EQ(ran, 23);
  EXPECT_EQ(seen[0], "a.zip");
  EXPECT_EQ(seen[1], "line");
  EXPECT_EQ(seen[7], "");
  EXPECT_EQ(desktop.boxes.size(), 1u);
}

}  // namespace
}  // namespace qx
