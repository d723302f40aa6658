#pragma once
// The message routines every window uses: formatted boxes, boxes from the string
// table, and the out-of-memory box.
#include <initializer_list>
#include <string>

#include "platform/desktop.h"

namespace qx {

// A box's buttons and icon.
struct MessageKind {
  Buttons buttons = Buttons::Enter;
  Icon icon = Icon::None;
};

// Formats the text printf-style (at most 3095 bytes are kept) and shows it.
[[gnu::format(printf, 4, 5)]] Answer ShowMessage(Desktop& desktop, MessageKind kind, WindowId owner,
                                               const char* format, ...);

// Shows string `id`; when it cannot be loaded, sounds the error alarm and answers
// Error without a box.
Answer ShowStringMessage(Desktop& desktop, MessageKind kind, WindowId owner, int id);

// String `id` with its "%s" marks filled in turn from `values`; the text is
// never read as a format. Answers Error without a box when it cannot be loaded.
Answer ShowStringWith(Desktop& desktop, MessageKind kind, WindowId owner, int id,
                      std::initializer_list<std::string> values);

// String `id` (at most 4095 bytes), or empty text after the error alarm.
std::string LoadStringText(Desktop& desktop, int id);

// "Out of memory." with the given buttons and the warning icon.
Answer ShowOutOfMemory(Desktop& desktop, Buttons buttons, WindowId owner);

}  // namespace qx
