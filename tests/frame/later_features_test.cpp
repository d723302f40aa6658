// Features not built yet: a plain message to the window that asked.
#include <gtest/gtest.h>

#include "frame/later_features.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

TEST(LaterFeaturesTest, EachCommandSaysPlainlyThatItIsNotAvailableYet) {
  test::ScriptedDesktop desktop;
  LaterFeatures later(desktop);
  std::string directory = "/tmp";
  later.runMacro(7, 5, MacroArguments{});
  later.chooseDirectory(7, "Set Extract Dir", directory);
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text, "\"Macro 5\" is not available in this version of QX yet.");
  EXPECT_EQ(desktop.boxes[0].owner, 7u);
  EXPECT_EQ(desktop.boxes[1].text,
            "\"Set Extract Dir\" is not available in this version of QX yet.");
  EXPECT_EQ(directory, "/tmp");

  // Without canned commands none is chosen, silently, and the caller goes on.
  std::string command = "old";
  EXPECT_TRUE(later.chooseCannedCommand(7, command));
  EXPECT_EQ(command, "");
}

}  // namespace
}  // namespace qx
