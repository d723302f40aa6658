#include "frame/process_mutex.h"

#include <gtest/gtest.h>

#include <future>

namespace qx {
namespace {

// The owner may take it again; another waiter whose wait runs out goes on
// without it, and gets it once the owner has released every hold.
TEST(ProcessMutex, OwnerRetakesOthersTimeOutAndProceed) {
  ProcessMutex mutex;
  ASSERT_TRUE(mutex.wait(0));
  ASSERT_TRUE(mutex.wait(5000));
  auto other = [&mutex](int ms) {
    return std::async(std::launch::async, [&mutex, ms] {
      bool held = mutex.wait(ms);
      if (held) mutex.release();
      return held;
    });
  };
  EXPECT_FALSE(other(20).get());
  mutex.release();
  EXPECT_FALSE(other(20).get());
  mutex.release();
  EXPECT_TRUE(other(-1).get());
}

}  // namespace
}  // namespace qx
