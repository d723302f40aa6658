#include "platform/ended_process.h"

#include <signal.h>

#include <cerrno>
#include <string>

namespace qx {

bool IsEndedProcessId(std::string_view digits) {
  constexpr std::size_t kMaxDigits = 9;  // pids stay far below; no overflow
  if (digits.empty() || digits.size() > kMaxDigits ||
      digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  const int pid = std::stoi(std::string(digits));
  return pid > 0 && kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace qx
