#include "launch/run_associated.h"

#include <algorithm>
#include <mutex>
#include <string_view>
#include <vector>

#include "frame/mask_match.h"
#include "frame/message_catalogue.h"
#include "launch/association.h"
#include "launch/execute.h"

namespace qx {

namespace {

// Room for an association's command, its terminating NUL included.
constexpr std::size_t kAssociatedCommandBytes = 3096;

enum class Quoting { None, Single, Double };

// The shell's quoting in force at `at` in `text`, and whether the character
// there is escaped by a backslash.
struct QuoteState {
  Quoting quoting = Quoting::None;
  bool escaped = false;
};

QuoteState QuoteStateAt(std::string_view text, std::size_t at) {
  QuoteState state;
  for (std::size_t i = 0; i < at; ++i) {
    const char c = text[i];
    if (state.quoting == Quoting::Single) {
      if (c == '\'') state.quoting = Quoting::None;
    } else if (c == '\\') {
      if (++i == at) state.escaped = true;
    } else if (c == '"') {
      state.quoting = state.quoting == Quoting::Double ? Quoting::None : Quoting::Double;
    } else if (c == '\'' && state.quoting == Quoting::None) {
      state.quoting = Quoting::Single;
    }
  }
  return state;
}

// A placeholder's place in the program text, the value that fills it and the
// user's quotes open there.
struct Fill {
  std::size_t at;
  std::size_t length;
  std::string value;
  Quoting quoting;
  bool blankBefore = false;  // the path appended to a program without "%*"
  bool operator<(const Fill& other) const { return at < other.at; }
};

// `value` as one literal word at `at` of `program`, whatever quotes the user
// put around the placeholder: an open quote is closed around the quoted value
// and reopened, and a backslash before the placeholder is dropped.
Fill FillAt(const std::string& program, std::size_t at, std::size_t length,
            const std::string& value) {
  const QuoteState state = QuoteStateAt(program, at);
  if (state.escaped) return {at - 1, length + 1, value, state.quoting};
  return {at, length, value, state.quoting};
}

void AppendFill(ShellCommand& command, const Fill& fill) {
  if (fill.blankBefore) command.appendUserText(" ");
  const char* quote = fill.quoting == Quoting::Single   ? "'"
                      : fill.quoting == Quoting::Double ? "\""
                                                        : "";
  command.appendUserText(quote).appendQuoted(fill.value).appendUserText(quote);
}

}  // namespace

ShellCommand AssociatedCommand(const std::string& program, const std::string& path,
                               const std::string& folder) {
  // Both placeholders are looked for in the program text only, so that a "%!"
  // in the path itself never receives the folder.
  const std::size_t star = program.find("%*");
  const std::size_t bang = program.find("%!");
  std::vector<Fill> fills;
  if (star != std::string::npos) {
    fills.push_back(FillAt(program, star, 2, path));
  } else {
    fills.push_back(FillAt(program, program.size(), 0, path));
    fills.back().blankBefore = true;
  }
  if (bang != std::string::npos) fills.push_back(FillAt(program, bang, 2, folder));
  std::sort(fills.begin(), fills.end());
  ShellCommand command;
  std::size_t done = 0;
  for (const Fill& fill : fills) {
    command.appendUserText(std::string_view(program).substr(done, fill.at - done));
    AppendFill(command, fill);
    done = fill.at + fill.length;
  }
  return command.appendUserText(std::string_view(program).substr(done));
}

int RunAssociated(Desktop& desktop, WindowId owner, const std::string& path,
                  const std::string& folder) {
  AssociationList& associations = TheAssociations();
  std::lock_guard<std::recursive_mutex> hold(associations.lock);
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (const Association& a : associations.list) {
    if (!MatchMask(name, a.mask)) continue;
    // Copied: the list may change while Execute keeps the windows alive.
    const ShellCommand command = AssociatedCommand(a.program, path, folder);
    const int flags = ExecFlagsFrom(a.launch);
    if (command.size() >= kAssociatedCommandBytes)
      Tell(desktop, owner, msg::kAssociatedCommandTooLong, a.mask, command.size(),
           kAssociatedCommandBytes - 1);
    else
      ExecuteCommand(desktop, flags, owner, command);
    return 0;
  }
  return -1;
}

}  // namespace qx
