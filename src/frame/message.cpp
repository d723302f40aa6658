/*
 * Turns typed values into slot text and fills the "{}" slots of a text in order. It shows the
 * result in a message box, cut to a byte limit, and maps each Tone to desktop tones.
 */
#include "frame/message.h"

#include <cstring>

#include "frame/utf8_text.h"

namespace qx {

namespace {

constexpr std::size_t kLongestText = 3095;

}  // namespace

std::string SlotText(msg::Text value) { return std::string(value); }

std::string SlotText(msg::Number value) { return std::to_string(value); }

std::string SlotText(msg::Count value) { return std::to_string(value); }

// The system's words for the number, so ENOENT shows as "No such file or directory".
std::string SlotText(SystemError error) { return std::strerror(error.code); }

// Surplus values are ignored and surplus slots stay as "{}". "a {} b {}" with the single value "x"
// gives "a x b {}". Inserted values are never scanned again.
std::string FillSlots(std::string_view text, std::initializer_list<std::string> values) {
  std::string out;
  auto value = values.begin();
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t slot = text.find("{}", at);
    if (slot == std::string_view::npos || value == values.end()) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, slot - at)).append(*value++);
    at = slot + 2;
  }
  return out;
}

Answer ShowText(Desktop& desktop, WindowId owner, const std::string& text, Buttons buttons,
                Icon icon) {
  // The filled text is cut to kLongestText bytes without splitting a UTF-8 character, so a long
  // value can push the end of a message out of view.
  return desktop.messageBox(owner, std::string(CutWholeCharacters(text, kLongestText)), buttons,
                            icon);
}

void Sound(Desktop& desktop, Tone tone) {
  switch (tone) {
    case Tone::Refused: return desktop.tone(100, 100);
    case Tone::Busy: return desktop.tone(50, 100);
    case Tone::Empty: return desktop.tone(25, 100);
    case Tone::Dismissed: return desktop.tone(25, 25);
    case Tone::Done: return desktop.tone(1000, 5);
    case Tone::Finished: return desktop.tone(1000, 100);
    case Tone::Alarm:
      // Alarm plays three tones in rising order, each one a call of its own.
      for (const int hz : {100, 500, 1000}) desktop.tone(hz, 100);
      return;
  }
}

}  // namespace qx
