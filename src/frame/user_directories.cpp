/*
 * Builds QX's config, cache and state directory paths from the XDG variables, falling back below
 * HOME. Cache and state paths go through PrivateDirectoryFor, which checks each wanted path once
 * per process under one lock and keeps the answer in a never-destroyed Choices. A refused path
 * gets a fresh private directory instead and is recorded for TakeReplacedDirectories.
 */
#include "frame/user_directories.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "frame/private_directory.h"
#include "platform/exit_routines.h"

namespace qx {

namespace {

// A value that is unset or does not start with "/" is ignored, e.g. XDG_CACHE_HOME="rel" with
// HOME="/home/u" gives "/home/u/.cache/qx".
std::string QxDirectoryIn(const char* variable, const char* fallbackBelowHome) {
  const char* base = std::getenv(variable);
  if (base && base[0] == '/') return std::string(base) + "/qx";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + fallbackBelowHome + "/qx";
}

struct Choices {
  std::mutex lock;
  std::map<std::string, std::string> used;  // by the directory asked for
  std::vector<ReplacedDirectory> untold;
};

// Never destroyed: the exit routines may still ask.
Choices& TheChoices() {
  static auto* choices = new Choices;
  return *choices;
}

enum class StandIn { RemovedAtEnd, Kept };

// The directory to use for `wanted`, chosen once per process: `wanted` when
// it is ours alone, else a fresh private one.
std::string PrivateDirectoryFor(const std::string& wanted, StandIn standIn) {
  Choices& choices = TheChoices();
  const std::lock_guard hold(choices.lock);
  // The remembered answer makes every later call give the same directory, so a fresh one is made
  // at most once per wanted path.
  if (const auto found = choices.used.find(wanted); found != choices.used.end())
    return found->second;
  std::string used = wanted;
  if (!EnsurePrivateDirectory(wanted)) {
    used = MakeFreshPrivateDirectory();
    // Recorded even when `used` is empty, so the caller can say no private directory could be
    // made.
    choices.untold.push_back({wanted, used});
    if (standIn == StandIn::RemovedAtEnd && !used.empty())
      AddExitRoutine("RemoveStandIn " + used, [used] { RemoveDirectoryTree(used); });
  }
  choices.used[wanted] = used;
  return used;
}

}  // namespace

std::string UserConfigDirectory() { return QxDirectoryIn("XDG_CONFIG_HOME", "/.config"); }

std::string UserCacheDirectory() {
  return PrivateDirectoryFor(QxDirectoryIn("XDG_CACHE_HOME", "/.cache"), StandIn::RemovedAtEnd);
}

std::string UserStateDirectory() {
  return PrivateDirectoryFor(QxDirectoryIn("XDG_STATE_HOME", "/.local/state"), StandIn::Kept);
}

std::vector<ReplacedDirectory> TakeReplacedDirectories() {
  Choices& choices = TheChoices();
  const std::lock_guard hold(choices.lock);
  // Emptying the list leaves each replacement to be reported once.
  return std::exchange(choices.untold, {});
}


}  // namespace qx
