#pragma once
// A mutex shared by the windows of the process. Its owner may take it again; a
// wait that runs out is not an error, the waiter just goes on without it.
#include <mutex>

namespace qx {

class ProcessMutex {
 public:
  // Waits up to `ms` milliseconds (a negative value waits without limit);
  // true when the caller now holds the mutex and must release it.
  bool wait(int ms);
  void release() { mutex_.unlock(); }

 private:
  std::recursive_timed_mutex mutex_;
};

}  // namespace qx
