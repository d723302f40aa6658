#include "platform/process_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>

#include <algorithm>
#include <string_view>

extern char** environ;

namespace qx {

namespace {

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// The inherited environment with the request's entries put in place of their namesakes.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** e = environ; *e; ++e) {
    const std::string_view name = NameOf(*e);
    const bool replaced = std::any_of(overrides.begin(), overrides.end(),
                                      [name](const std::string& o) { return NameOf(o) == name; });
    if (!replaced) merged.emplace_back(*e);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// posix_spawn attributes and file actions, released however the start ends.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
};

}  // namespace

SpawnResult SpawnInNewSession(const SpawnRequest& request) {
  if (request.argv.empty()) return {-1, EINVAL};
  SpawnSetup setup;
  // Default dispositions and an empty mask, whatever QX itself ignores or
  // blocks, so that the termination signals of a cancel always work.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&setup.attr, &none);
  posix_spawnattr_setsigdefault(&setup.attr, &all);
  posix_spawnattr_setflags(&setup.attr,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  if (!request.directory.empty())
    posix_spawn_file_actions_addchdir_np(&setup.actions, request.directory.c_str());
  const char* output = request.outputFile.empty() ? "/dev/null" : request.outputFile.c_str();
  if (request.inputFd >= 0)
    posix_spawn_file_actions_adddup2(&setup.actions, request.inputFd, 0);
  else
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  if (request.outputFd >= 0)
    posix_spawn_file_actions_adddup2(&setup.actions, request.outputFd, 1);
  else
    posix_spawn_file_actions_addopen(&setup.actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);

  std::vector<std::string> argv = request.argv;
  std::vector<std::string> env = MergedEnvironment(request.environment);
  std::vector<char*> argvPointers = PointersTo(argv);
  std::vector<char*> envPointers = PointersTo(env);
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argvPointers[0], &setup.actions, &setup.attr,
                                 argvPointers.data(), envPointers.data());
  if (error != 0) return {-1, error};
  return {pid, 0};
}

}  // namespace qx
