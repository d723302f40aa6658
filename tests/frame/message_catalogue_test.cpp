/*
 * Tests for the typed message catalogue. Entries carry their text with "{}" slots, plus buttons
 * and an icon. Tell shows one on a ScriptedDesktop and returns the scripted answer, MessageText
 * and FillSlots build only the text, and Sound rings tones. The desktop records every box and
 * tone, so each test reads them back in order.
 */
#include "frame/message_catalogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "support/scripted_desktop.h"

namespace qx {
namespace {

// An entry whose slots differ from its values does not compile; these are
// the counts that decide it.
static_assert(msg::CountSlots("") == 0);
// Each "{}" pair is one slot. In "{{}" only the closing pair counts, and braces with a space
// between them are no slot.
static_assert(msg::CountSlots("a {} b {}") == 2);
static_assert(msg::CountSlots("{{}") == 1);
static_assert(msg::CountSlots("<?} { }") == 0);

// The value types listed after Message must match the slot count, which is two here.
constexpr Message<msg::Text, msg::Number> kTwoSlots{"Work \"{}\" {}", Buttons::YesNo,
                                                     Icon::Warning};
constexpr Message<msg::Text, SystemError> kFailed{"\"{}\" failed: {}", Buttons::Cancel,
                                                  Icon::Warning};

TEST(MessageCatalogue, ShowsTheEntryWithItsButtonsIconAndOwner) {
  test::ScriptedDesktop desktop;
  desktop.answers = {Answer::Yes};
  // The scripted answer Yes comes back from Tell, and owner 7 is stored with the box.
  EXPECT_EQ(Tell(desktop, 7, kTwoSlots, "a b", -3), Answer::Yes);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Work \"a b\" -3");
  EXPECT_EQ(desktop.boxes[0].owner, 7u);
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::YesNo);
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);

  Tell(desktop, kDesktopWindow, msg::kCantSwitchDir, "/d");
  EXPECT_EQ(desktop.boxes[1].text, "Can't switch to directory \"/d\".");
  EXPECT_EQ(desktop.boxes[1].buttons, Buttons::Cancel);
}

// A value is inserted as it is: marks in it are neither formats nor slots.
TEST(MessageCatalogue, ValuesStayLiteral) {
  EXPECT_EQ(MessageText(kTwoSlots, "%s %d {} %n", 1), "Work \"%s %d {} %n\" 1");
  EXPECT_EQ(MessageText(kTwoSlots, "{}", 2), "Work \"{}\" 2");
  // With fewer values than slots, the later slots keep their "{}". A value with no slot to fill is
  // dropped, as "none" shows.
  EXPECT_EQ(FillSlots("{} and {}", {"x"}), "x and {}");
  EXPECT_EQ(FillSlots("none", {"x"}), "none");
}

TEST(MessageCatalogue, SystemErrorSaysTheSystemsReason) {
  // A SystemError value is replaced by the wording std::strerror gives for its code.
  EXPECT_EQ(MessageText(kFailed, "/f", SystemError{ENOSPC}),
            std::string("\"/f\" failed: ") + std::strerror(ENOSPC));
  EXPECT_EQ(MessageText(kFailed, "/f", SystemError{ENOSPC}).find("28"), std::string::npos);
}

TEST(MessageCatalogue, LongTextIsCutWithoutSplittingACharacter) {
  test::ScriptedDesktop desktop;
  const std::string ascii(5000, 'x');
  Tell(desktop, kDesktopWindow, kTwoSlots, ascii, 0);
  // 5000 ASCII bytes are cut so that the whole box text is 3095 bytes.
  EXPECT_EQ(desktop.boxes[0].text.size(), 3095u);
  std::string wide;
  while (wide.size() < 4000) wide += "\xC3\xA4";
  Tell(desktop, kDesktopWindow, kTwoSlots, wide, 0);
  const std::string& cut = desktop.boxes[1].text;
  EXPECT_LE(cut.size(), 3095u);
  EXPECT_NE(static_cast<unsigned char>(cut.back()), 0xC3u);
}

TEST(MessageCatalogue, TonesRingTheirPitches) {
  test::ScriptedDesktop desktop;
  Sound(desktop, Tone::Refused);
  Sound(desktop, Tone::Alarm);
  // The two calls together ring four tones in order, and the first lasts 100 ms.
  ASSERT_EQ(desktop.tones.size(), 4u);
  EXPECT_EQ(desktop.tones[0].hz, 100);
  EXPECT_EQ(desktop.tones[0].ms, 100);
  EXPECT_EQ(desktop.tones[1].hz, 100);
  EXPECT_EQ(desktop.tones[2].hz, 500);
  EXPECT_EQ(desktop.tones[3].hz, 1000);
}

}  // namespace
}  // namespace qx
