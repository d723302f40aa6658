/*
 * Builds message-box text and hands it to the desktop. Formatted text goes through a fixed-size
 * buffer, and string-table text is cut to a size limit. Filling "%s" marks passes the result to
 * ShowMessage under a literal "%s" format, so loaded text is never read as a format.
 */
#include "frame/messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace qx {

namespace {

constexpr std::size_t kMessageBuffer = 3096;
constexpr std::size_t kStringBuffer = 1024;
constexpr std::size_t kLoadBuffer = 4096;

// Keeps at most buffer - 1 bytes, so a 1024 buffer cuts a 1500-byte string to 1023 bytes.
std::string CutTo(std::string text, std::size_t buffer) {
  if (text.size() >= buffer) text.resize(buffer - 1);
  return text;
}

}  // namespace

Answer ShowMessage(Desktop& desktop, MessageKind kind, WindowId owner, const char* format, ...) {
  std::string text;
  try {
    text.resize(kMessageBuffer);
  } catch (const std::bad_alloc&) {
    // With no memory for the text, a fixed box is shown on the desktop window and the process
    // exits with status 1.
    desktop.messageBox(kDesktopWindow, "Out of memory.", Buttons::Enter, Icon::None);
    std::exit(1);
  }
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  // vsnprintf returns the full length it wanted, so a 5000 becomes 3095 here; a negative result
  // leaves empty text.
  text.resize(n < 0 ? 0 : std::min<std::size_t>(n, kMessageBuffer - 1));
  return desktop.messageBox(owner, text, kind.buttons, kind.icon);
}

Answer ShowStringWith(Desktop& desktop, MessageKind kind, WindowId owner, int id,
                      std::initializer_list<std::string> values) {
  std::string text = LoadStringText(desktop, id);
  if (text.empty()) return Answer::Error;
  std::size_t at = 0;
  for (const std::string& value : values) {
    at = text.find("%s", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    // Stepping past the inserted value keeps a "%s" inside it from being filled; extra values are
    // ignored and unfilled marks stay.
    at += value.size();
  }
  return ShowMessage(desktop, kind, owner, "%s", text.c_str());
}

Answer ShowStringMessage(Desktop& desktop, MessageKind kind, WindowId owner, int id) {
  auto text = desktop.loadString(id);
  if (!text) {
    desktop.errorAlarm();
    return Answer::Error;
  }
  return desktop.messageBox(owner, CutTo(*text, kStringBuffer), kind.buttons, kind.icon);
}

std::string LoadStringText(Desktop& desktop, int id) {
  auto text = desktop.loadString(id);
  if (!text) {
    desktop.errorAlarm();
    return {};
  }
  return CutTo(*text, kLoadBuffer);
}

Answer ShowOutOfMemory(Desktop& desktop, Buttons buttons, WindowId owner) {
  return desktop.messageBox(owner, "Out of memory.", buttons, Icon::Warning);
}

}  // namespace qx
