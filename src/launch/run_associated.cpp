#include "launch/run_associated.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "frame/mask_match.h"
#include "frame/messages.h"
#include "frame/shell_quote.h"
#include "launch/association.h"
#include "launch/execute.h"

namespace qx {

namespace {

// Room for an association's command, its terminating NUL included.
constexpr std::size_t kAssociatedCommandBytes = 3096;

}  // namespace

std::string AssociatedCommand(const std::string& program, const std::string& path,
                              const std::string& folder) {
  // Both placeholders are looked for in the program text only, so that a "%!"
  // in the path itself never receives the folder. Filled from the last one
  // back, the earlier positions stay valid.
  std::vector<std::pair<std::size_t, std::string>> fills;
  const std::size_t star = program.find("%*");
  const std::size_t bang = program.find("%!");
  if (star != std::string::npos) fills.emplace_back(star, ShellQuote(path));
  if (bang != std::string::npos) fills.emplace_back(bang, ShellQuote(folder));
  std::sort(fills.begin(), fills.end(), std::greater<>());
  std::string command = program;
  for (const auto& [at, value] : fills) command.replace(at, 2, value);
  if (star == std::string::npos) command += " " + ShellQuote(path);
  return command;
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
    const std::string command = AssociatedCommand(a.program, path, folder);
    const int flags = ExecFlagsFrom(a.launch);
    if (command.size() >= kAssociatedCommandBytes)
      ShowMessage(desktop, {Buttons::Cancel, Icon::Warning}, owner,
                  "The command for \"%s\" is %zu bytes long; an associated command may have at "
                  "most %zu bytes.  Nothing was started.",
                  a.mask.c_str(), command.size(), kAssociatedCommandBytes - 1);
    else
      ExecuteCommand(desktop, flags, owner, command);
    return 0;
  }
  return -1;
}

}  // namespace qx
