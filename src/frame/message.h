#pragma once
// How a message reaches the user: an entry of the catalogue
// (frame/message_catalogue.h) holds its text, buttons and icon; its slots "{}"
// are filled in turn from typed values. A text value is inserted as it is,
// never read as a format, and a system error shows the system's own words.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/desktop.h"

namespace qx {

// An error number of the system; a message shows it as the system's text.
struct SystemError {
  int code;
};

namespace msg {

// The values a slot takes.
using Text = std::string_view;
using Number = std::intmax_t;
using Count = std::uintmax_t;

// The slots "{}" in `text`.
consteval std::size_t CountSlots(const char* text) {
  std::size_t count = 0;
  for (; *text; ++text)
    if (text[0] == '{' && text[1] == '}') ++count, ++text;
  return count;
}

// Never defined: reached only while a catalogue entry is compiled whose slots
// differ from its values, so that entry does not compile.
void SlotsDifferFromValues();

}  // namespace msg

// A catalogue entry whose slots take values of the types `Values`, in order.
template <typename... Values>
struct Message {
  consteval Message(const char* text, Buttons buttons, Icon icon)
      : text(text), buttons(buttons), icon(icon) {
    if (msg::CountSlots(text) != sizeof...(Values)) msg::SlotsDifferFromValues();
  }

  const char* text;
  Buttons buttons;
  Icon icon;
};

// What a value shows in its slot.
std::string SlotText(msg::Text value);
std::string SlotText(msg::Number value);
std::string SlotText(msg::Count value);
std::string SlotText(SystemError error);

// `text` with its slots filled in turn from `values`; a slot without a value
// stays as it is.
std::string FillSlots(std::string_view text, std::initializer_list<std::string> values);

// Shows `text` (at most 3095 bytes of it, never a character cut in two).
Answer ShowText(Desktop& desktop, WindowId owner, const std::string& text, Buttons buttons,
                Icon icon);

// The text of `message` with its slots filled.
template <typename... Values>
std::string MessageText(const Message<Values...>& message,
                        std::type_identity_t<Values>... values) {
  return FillSlots(message.text, {SlotText(values)...});
}

// Shows `message` to `owner`, its slots filled from `values`.
template <typename... Values>
Answer Tell(Desktop& desktop, WindowId owner, const Message<Values...>& message,
            std::type_identity_t<Values>... values) {
  return ShowText(desktop, owner, MessageText(message, values...), message.buttons,
                  message.icon);
}

// The tones QX rings, by what they mean.
enum class Tone {
  Refused,    // nothing to act on
  Busy,       // a command is under way, or it cannot be done now
  Empty,      // nothing was given to work with
  Dismissed,  // a prompt was let go, or the window stays
  Done,       // a change has been made
  Finished,   // a long piece of work has ended
  Alarm,      // about to touch something of the system's own
};

void Sound(Desktop& desktop, Tone tone);

}  // namespace qx
