// Titles and the macro door.
#include <gtest/gtest.h>

#include "support/scripted_desktop.h"
#include "viewer/viewer_macros.h"
#include "viewer/viewer_record.h"

namespace qx {
namespace {

TEST(ViewerLogicTest, TitleShowsTheLast44Characters) {
  EXPECT_EQ(ViewerTitle(""), "QX:  <Untitled>");
  EXPECT_EQ(ViewerTitle("/tmp/a.txt"), "QX:  /tmp/a.txt");
  const std::string longName = "/very/long/" + std::string(40, 'd') + "/name.txt";
  EXPECT_EQ(ViewerTitle(longName), "QX:  " + longName.substr(longName.size() - 44));
  // Characters, not bytes: 44 two-byte letters are shown whole.
  std::string umlauts;
  for (int i = 0; i < 50; ++i) umlauts += "\xC3\xA4";
  EXPECT_EQ(ViewerTitle("/" + umlauts), "QX:  " + umlauts.substr(umlauts.size() - 88));
}

TEST(ViewerLogicTest, MacroKeysSayPlainlyWhenNoRunnerIsThere) {
  test::ScriptedDesktop desktop;
  RunViewerMacro(desktop, 7, 5);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "\"Macro 5\" is not available in this version of QX yet.");
  int ran = -1;
  SetViewerMacroRunner([&](WindowId, int n) { ran = n; });
  RunViewerMacro(desktop, 7, 23);
  SetViewerMacroRunner(nullptr);
  EXPECT_EQ(ran, 23);
  EXPECT_EQ(desktop.boxes.size(), 1u);
}

}  // namespace
}  // namespace qx
