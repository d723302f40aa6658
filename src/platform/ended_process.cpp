/*
 * Detects ended processes: a pid string is checked with a null signal, and a process group is
 * checked by scanning every /proc/<pid>/stat for a live member.
 */
#include "platform/ended_process.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace qx {

bool IsEndedProcessId(std::string_view digits) {
  constexpr std::size_t kMaxDigits = 9;  // pids stay far below; no overflow
  if (digits.empty() || digits.size() > kMaxDigits ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  const int pid = std::stoi(std::string(digits));
  // Signal 0 only probes; EPERM means the process exists under another user, so only ESRCH counts
  // as ended.
  return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

bool ProcessGroupRunning(pid_t group) {
  std::error_code error;
  // The error code keeps an unreadable /proc from throwing; nothing is found and the result is
  // false.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    std::getline(in, stat);
    // The command name in parentheses may hold any byte: the fields follow the last ')'.
    const std::size_t paren = stat.rfind(')');
    // Non-process entries give an empty line and are skipped here.
    if (paren == std::string::npos) continue;
    char state = 0;
    long parent = 0, processGroup = 0;
    // The first three fields after ')' are state, parent pid and process group.
    if (std::sscanf(stat.c_str() + paren + 1, " %c %ld %ld", &state, &parent, &processGroup) == 3 &&
        processGroup == group && state != 'Z' && state != 'X')
      return true;
  }
  return false;
}

}  // namespace qx
