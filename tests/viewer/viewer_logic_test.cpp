// Titles, placing a new viewer and the macro door.
#include <gtest/gtest.h>

#include "support/scripted_desktop.h"
#include "viewer/viewer_macros.h"
#include "viewer/viewer_position.h"
#include "viewer/viewer_record.h"

namespace qx {
namespace {

TEST(ViewerLogicTest, TitleShowsTheLast44Characters) {
  EXPECT_EQ(ViewerTitle(""), "QX:  <Untitled>");
  EXPECT_EQ(ViewerTitle("/tmp/a.txt"), "QX:  /tmp/a.txt");
  const std::string longName = "/very/long/" + std::string(40, 'd') + "/name.txt";
  EXPECT_EQ(ViewerTitle(longName), "QX:  " + longName.substr(longName.size() - 44));
}

TEST(ViewerLogicTest, PlacingANewViewer) {
  const ScreenArea screen{0, 20, 1000, 700};
  FramePosition saved;
  saved.x = 800, saved.y = 300, saved.cx = 400, saved.cy = 300;
  FramePosition current;
  current.x = 900, current.y = 0, current.cx = 640, current.cy = 480;
  // Taking the saved place: the saved frame whole, even partly off screen.
  const FramePosition taken = PlaceViewer(saved, current, screen, true);
  EXPECT_EQ(std::tie(taken.x, taken.y, taken.cx, taken.cy), std::tie(saved.x, saved.y, saved.cx, saved.cy));
  // Keeping its place: the saved size, pulled back inside the right and top edges.
  const FramePosition kept = PlaceViewer(saved, current, screen, false);
  EXPECT_EQ(kept.cx, 400);
  EXPECT_EQ(kept.cy, 300);
  EXPECT_EQ(kept.x, 600);
  EXPECT_EQ(kept.y, 20);
  current.x = 100, current.y = 50;
  const FramePosition inside = PlaceViewer(saved, current, screen, false);
  EXPECT_EQ(inside.x, 100);
  EXPECT_EQ(inside.y, 50);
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
