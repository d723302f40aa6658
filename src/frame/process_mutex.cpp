/*
 * Wraps a recursive timed mutex: negative waits block, others time out.
 */
#include "frame/process_mutex.h"

#include <chrono>

namespace qx {

bool ProcessMutex::wait(int ms) {
  if (ms < 0) {
    mutex_.lock();
    return true;
  }
  return mutex_.try_lock_for(std::chrono::milliseconds(ms));
}

}  // namespace qx
