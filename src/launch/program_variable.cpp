#include "launch/program_variable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qx {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kFieldSeparators = " \t\n";  // the shell's default IFS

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

}  // namespace qx
