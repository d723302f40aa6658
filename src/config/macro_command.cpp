#include "config/macro_command.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

#include "launch/execute.h"
#include "launch/launch_flags.h"

namespace qx {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kFieldSeparators = " \t\n";  // the shell's default IFS

bool BlanksOnly(std::string_view text) {
  return text.find_first_not_of(kBlanks) == std::string::npos;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The variable that `text` starts with, "$NAME" or "${NAME}" followed by a
// blank or the end, and the length of its reference; nothing otherwise.
std::optional<std::pair<std::string, std::size_t>> LeadingVariable(std::string_view text) {
  if (!text.starts_with('$')) return std::nullopt;
  const bool braced = text.starts_with("${");
  const std::size_t first = braced ? 2 : 1;
  std::size_t end = first;
  while (end < text.size() && IsNameChar(text[end])) ++end;
  if (end == first || std::isdigit(static_cast<unsigned char>(text[first]))) return std::nullopt;
  const std::string name(text.substr(first, end - first));
  if (braced && (end == text.size() || text[end++] != '}')) return std::nullopt;
  if (end < text.size() && kBlanks.find(text[end]) == std::string_view::npos) return std::nullopt;
  return std::pair{name, end};
}

}  // namespace

ShellCommand FormatMacro(std::string_view text, const MacroArguments& arguments) {
  ShellCommand command;
  std::size_t next = 0;
  std::size_t start = 0;  // the user's text not yet added
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    const char conversion = text[i + 1];
    const bool placeholder = conversion == 's' && next < arguments.size();
    if (!placeholder && conversion != '%') continue;
    command.appendUserText(text.substr(start, i - start));
    if (placeholder) {
      if (!arguments[next].empty()) command.appendQuoted(arguments[next]);
      ++next;
    } else {
      command.appendUserText("%");
    }
    start = ++i + 1;
  }
  command.appendUserText(text.substr(start));
  return BlanksOnly(command.text()) ? ShellCommand() : command;
}

ShellCommand ExpandProgramVariable(const ShellCommand& command) {
  std::string_view text = command.text();
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(kBlanks)));
  const auto variable = LeadingVariable(text);
  const char* value = variable ? std::getenv(variable->first.c_str()) : nullptr;
  std::string_view rest = value ? value : "";
  if (rest.find_first_not_of(kFieldSeparators) == std::string_view::npos) return command;
  // Its words, as the shell splits an unquoted expansion.
  ShellCommand expanded;
  for (std::size_t start; (start = rest.find_first_not_of(kFieldSeparators)) != rest.npos;) {
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.size(), rest.find_first_of(kFieldSeparators));
    expanded.addWord(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  return expanded.appendUserText(text.substr(variable->second));
}

int RunMacro(Desktop& desktop, const std::array<Slot, kMacroSlots>& macros, int slot,
             WindowId owner, const MacroArguments& arguments) {
  if (slot < 0 || slot >= static_cast<int>(macros.size())) return -1;
  const Slot& text = macros[static_cast<std::size_t>(slot)];
  if (!text || text->empty()) return -1;
  return ExecuteCommand(desktop, ExecFlags::kWindowedSession, owner,
                        ExpandProgramVariable(FormatMacro(*text, arguments)));
}

}  // namespace qx
