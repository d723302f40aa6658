/*
 * Checks ChangePriority on a waiting child. A change and a cancel while the child lives each ring
 * a tone. A change made after it is killed and reaped shows one warning box instead.
 */
#include "sysutil/priority_commands.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "support/child_process.h"
#include "support/scripted_desktop.h"

namespace qx {
namespace {

TEST(ChangePriority, BeepsOnSuccessAndOnCancelAndShowsTheTableWhenRefused) {
  test::ScriptedDesktop desktop;
  const pid_t child = test::StartWaitingChild([] {});
  ASSERT_GT(child, 0);
  ChangePriority(desktop, 7, child, PriorityChoice{1, 5});
  ChangePriority(desktop, 7, child, std::nullopt);
  kill(child, SIGKILL);
  // The child is reaped before the third call, so its id names no process and the change is
  // refused.
  test::WaitChild(child);
  ChangePriority(desktop, 7, child, PriorityChoice{2, 0});

  ASSERT_EQ(desktop.tones.size(), 2u);
  EXPECT_EQ(desktop.tones[0].hz, 1000);
  EXPECT_EQ(desktop.tones[0].ms, 5);
  EXPECT_EQ(desktop.tones[1].hz, 25);
  EXPECT_EQ(desktop.tones[1].ms, 100);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Couldn't affect process' priority\n\nError: Invalid process id");
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::Cancel);
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
}

}  // namespace
}  // namespace qx
