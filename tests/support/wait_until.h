#pragma once
// Waiting for a condition in a logic test: what another process or thread does
// takes its own time, so a test checks for the result until a deadline instead
// of sleeping a fixed time and hoping it has come.
#include <chrono>
#include <functional>
#include <thread>

namespace qx::test {

// Whether `condition` held before `timeout` ran out; it is checked at once and
// then every few milliseconds.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a poll, not a wait for the result
  }
}

}  // namespace qx::test
