/*
 * Maps a priority class and delta to one nice value and applies it to each thread of a process.
 * SetProcessPriority checks its arguments, lists thread ids under /proc/<pid>/task, and calls
 * setpriority on each, turning a refusal's errno into the header's error numbers.
 */
#include "platform/process_priority.h"

#include <dirent.h>
#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace qx {

namespace {

constexpr int kMaxDelta = 31;
constexpr int kDeltaSpan = 3;  // nice steps the whole delta range covers each way

// ESRCH, EPERM and EACCES have codes of their own; any other errno is reported as an invalid
// class.
int ErrorNumberOf(int error) {
  switch (error) {
    case ESRCH: return kPriorityInvalidProcess;
    case EPERM: return kPriorityNotDescendant;
    case EACCES: return kPriorityNotSessionManager;
    default: return kPriorityInvalidClass;
  }
}

// The thread ids of `pid`; empty when there is no such process.
std::vector<id_t> ThreadsOf(pid_t pid) {
  std::vector<id_t> threads;
  // The "." and ".." entries are skipped; the other names are thread ids.
  DIR* tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (!tasks) return threads;
  while (const dirent* entry = readdir(tasks))
    if (entry->d_name[0] != '.') threads.push_back(static_cast<id_t>(std::atol(entry->d_name)));
  closedir(tasks);
  return threads;
}

}  // namespace

int NiceValueFor(int priorityClass, int delta) {
  static constexpr int kBase[] = {0, 14, 0, -16, -8};
  // Example: class 2 with delta 10 gives round(30 / 31) = 1, so nice is -1; class 3 with delta 31
  // gives -16 - 3 = -19. priorityClass must be 1 to 4, which SetProcessPriority checks first.
  const int nice = kBase[priorityClass] -
                   static_cast<int>(std::lround(delta * kDeltaSpan / double(kMaxDelta)));
  return nice < -20 ? -20 : nice > 19 ? 19 : nice;
}

int SetProcessPriority(pid_t pid, int priorityClass, int delta) {
  if (priorityClass < 1 || priorityClass > 4) return kPriorityInvalidClass;
  if (delta < -kMaxDelta || delta > kMaxDelta) return kPriorityInvalidDelta;
  if (pid <= 0) return kPriorityInvalidProcess;
  const std::vector<id_t> threads = ThreadsOf(pid);
  if (threads.empty()) return kPriorityInvalidProcess;
  const int nice = NiceValueFor(priorityClass, delta);
  for (id_t thread : threads)
    if (setpriority(PRIO_PROCESS, thread, nice) != 0 && errno != ESRCH)
      return ErrorNumberOf(errno);
  return 0;
}

}  // namespace qx
