/*
 * Builds a shell command from a macro slot's text by putting the arguments in place of "%s"
 * placeholders, then starts it through ExecuteCommand in a windowed session. FormatMacro builds
 * the command and RunMacro validates the slot first.
 */
#include "config/macro_command.h"

#include "launch/execute.h"
#include "launch/launch_flags.h"

namespace qx {

namespace {

constexpr std::string_view kBlanks = " \t";

bool BlanksOnly(std::string_view text) {
  return text.find_first_not_of(kBlanks) == std::string::npos;
}

}  // namespace

ShellCommand FormatMacro(std::string_view text, const MacroArguments& arguments) {
  ShellCommand command;
  std::size_t next = 0;
  std::size_t start = 0;  // the user's text not yet added
  // The loop stops one character short of the end, so a "%" that ends the text has no conversion
  // to read and stays as written.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    const char conversion = text[i + 1];
    // A "%s" past the last argument is not a placeholder, so the next test leaves it as written.
    const bool placeholder = conversion == 's' && next < arguments.size();
    if (!placeholder && conversion != '%') continue;
    command.appendUserText(text.substr(start, i - start));
    if (placeholder) {
      if (!arguments[next].empty()) command.appendQuoted(arguments[next]);
      ++next;
    } else {
      command.appendUserText("%");
    }
    // This skips the conversion character too: in "a%sb" at i=1, i becomes 2 and start becomes 3,
    // so "b" follows the argument.
    start = ++i + 1;
  }
  command.appendUserText(text.substr(start));
  // A command of spaces and tabs alone becomes the default empty ShellCommand.
  return BlanksOnly(command.text()) ? ShellCommand() : command;
}

int RunMacro(Desktop& desktop, const std::array<Slot, kMacroSlots>& macros, int slot,
             WindowId owner, const MacroArguments& arguments) {
  if (slot < 0 || slot >= static_cast<int>(macros.size())) return -1;
  const Slot& text = macros[static_cast<std::size_t>(slot)];
  // An unset slot and a slot with empty text are both refused.
  if (!text || text->empty()) return -1;
  return ExecuteCommand(desktop, ExecFlags::kWindowedSession, owner,
                        FormatMacro(*text, arguments));
}

}  // namespace qx
