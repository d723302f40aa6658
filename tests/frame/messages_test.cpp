#include "frame/messages.h"

#include <gtest/gtest.h>

#include "resources/string_table.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

TEST(Messages, ShowMessageFormatsAndCutsToItsBuffer) {
  test::ScriptedDesktop desktop;
  desktop.answers = {Answer::Yes};
  EXPECT_EQ(ShowMessage(desktop, {Buttons::YesNo, Icon::Warning}, 7, "Work \"%s\" %d", "a b", 3),
            Answer::Yes);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Work \"a b\" 3");
  EXPECT_EQ(desktop.boxes[0].owner, 7u);
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);

  std::string long_text(5000, 'x');
  ShowMessage(desktop, {}, kDesktopWindow, "%s", long_text.c_str());
  EXPECT_EQ(desktop.boxes[1].text.size(), 3095u);
}

TEST(Messages, StringMessagesAndTheirFailures) {
  test::ScriptedDesktop desktop;
  desktop.answers = {Answer::Cancel};
  EXPECT_EQ(ShowStringMessage(desktop, {Buttons::Cancel, Icon::None}, kDesktopWindow,
                              IDS_WINCREATEFAILED),
            Answer::Cancel);
  EXPECT_EQ(desktop.boxes.at(0).text, "Window creation failed.");

  EXPECT_EQ(LoadStringText(desktop, IDS_PROGNOTFOUND), "Program \"%s\" not found.");

  desktop.missingStrings = {IDS_HILITEFILE};
  EXPECT_EQ(ShowStringMessage(desktop, {}, kDesktopWindow, IDS_HILITEFILE), Answer::Error);
  EXPECT_EQ(LoadStringText(desktop, 10003), "");
  EXPECT_EQ(desktop.alarms, 2);
  EXPECT_EQ(desktop.boxes.size(), 1u);

  ShowOutOfMemory(desktop, Buttons::Cancel, kDesktopWindow);
  EXPECT_EQ(desktop.boxes.at(1).text, "Out of memory.");
  EXPECT_EQ(desktop.boxes.at(1).icon, Icon::Warning);
}

}  // namespace
}  // namespace qx
