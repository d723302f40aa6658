/*
 * Tests for the printf-style message helpers. ShowMessage formats into a bounded buffer,
 * ShowStringMessage and ShowStringWith take their text from the string table by id, LoadStringText
 * returns that text unformatted, and ShowOutOfMemory shows a fixed warning. A missing string is
 * signalled by an alarm and Answer::Error instead of a box.
 */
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
  // A 5000-byte "%s" result is cut to 3095 bytes, the same bound the catalogue uses.
  EXPECT_EQ(desktop.boxes[1].text.size(), 3095u);
}

TEST(Messages, StringMessagesAndTheirFailures) {
  test::ScriptedDesktop desktop;
  desktop.answers = {Answer::Cancel};
  EXPECT_EQ(ShowStringMessage(desktop, {Buttons::Cancel, Icon::None}, kDesktopWindow,
                              IDS_WINCREATEFAILED),
            Answer::Cancel);
  EXPECT_EQ(desktop.boxes.at(0).text, "Window creation failed.");

  // The text comes back raw, with its "%s" mark unfilled.
  EXPECT_EQ(LoadStringText(desktop, IDS_PROGNOTFOUND), "Program \"%s\" not found.");

  desktop.missingStrings = {IDS_HILITEFILE};
  // Both failed lookups sound the alarm, so alarms reaches 2, and neither one shows a box.
  EXPECT_EQ(ShowStringMessage(desktop, {}, kDesktopWindow, IDS_HILITEFILE), Answer::Error);
  EXPECT_EQ(LoadStringText(desktop, 10003), "");
  EXPECT_EQ(desktop.alarms, 2);
  EXPECT_EQ(desktop.boxes.size(), 1u);

  ShowOutOfMemory(desktop, Buttons::Cancel, kDesktopWindow);
  EXPECT_EQ(desktop.boxes.at(1).text, "Out of memory.");
  // Only buttons are passed in; the warning icon is chosen inside ShowOutOfMemory.
  EXPECT_EQ(desktop.boxes.at(1).icon, Icon::Warning);
}

// The values fill the marks in turn and are never read as marks or formats.
TEST(Messages, StringMessagesFilledWithValues) {
  test::ScriptedDesktop desktop;
  // Three values are given for a text with two marks, so the third goes unused, and the "%s %d"
  // inside the first value stays literal.
  ShowStringWith(desktop, {Buttons::Enter, Icon::Warning}, 3, IDS_APPTYPEFAILED,
                 {"/x/%s %d", "Permission denied", "extra"});
  ShowStringWith(desktop, {}, 3, IDS_CANTSWITCHDIR, {});
  desktop.missingStrings = {IDS_CANTSWITCHDIR};
  EXPECT_EQ(ShowStringWith(desktop, {}, 3, IDS_CANTSWITCHDIR, {"/d"}), Answer::Error);
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text,
            "The program-type query choked trying to determine the application type for "
            "\"/x/%s %d\": Permission denied.");
  EXPECT_EQ(desktop.boxes[0].owner, 3u);
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
  // With no values the mark stays as "%s". The failed third call added no box, so only two exist.
  EXPECT_EQ(desktop.boxes[1].text, "Can't switch to directory \"%s\".");
}

}  // namespace
}  // namespace qx
