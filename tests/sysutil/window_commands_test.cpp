/*
 * Tests the window commands against a private X server run by the fixture or by each test: listing
 * windows by owning process, minimizing and restoring other processes' windows, sending
 * WM_SAVE_YOURSELF, and the message boxes shown when no window list can be had. The fixture starts
 * a session with openbox and opens a WindowList in SetUp. Tests poll with WaitUntil because the
 * window manager updates its list and window states in its own time. ScriptedDesktop records every
 * box shown, so an empty record means a command ran without complaint.
 */
#include "sysutil/window_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "sysutil/x_session.h"

namespace qx {
namespace {

// The window of process `pid` in the window list; 0 while there is none.
std::uint32_t WindowOf(WindowList& list, pid_t pid) {
  for (const SwitchEntry& entry : list.entries())
    if (entry.pid == pid) return entry.window;
  return 0;
}

// An X server with openbox, and its window list.
class UnderWindowManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.started());
    std::string why;
    list = WindowList::Open(why);
    ASSERT_TRUE(list) << why;
  }

  test::Sandbox sandbox;
  test::XSession session{true};
  std::unique_ptr<WindowList> list;
};

TEST_F(UnderWindowManager, MinimizeAndRestoreActOnAnotherProcessWindowAndLeaveOursAlone) {

  // QX_TEST_GUI names a GUI program, run here as a separate process so its window has a pid other
  // than the test's.
  const pid_t other = test::Spawn({std::getenv("QX_TEST_GUI")});
  test::TestWindow own;
  std::uint32_t otherWindow = 0;
  // The lambda stores the found window, so once the wait succeeds otherWindow holds the id used
  // below.
  ASSERT_TRUE(test::WaitUntil([&] { return (otherWindow = WindowOf(*list, other)) != 0; }));
  ASSERT_TRUE(test::WaitUntil([&] { return WindowOf(*list, getpid()) == own.id(); }));
  const auto entries = list->entries();
  const auto listed = std::find_if(entries.begin(), entries.end(),
                                   [&](const SwitchEntry& e) { return e.pid == other; });
  EXPECT_EQ(listed->title, "qx_test_gui");
  EXPECT_TRUE(listed->visible);

  test::ScriptedDesktop desktop;
  MinimizeOrRestoreOthers(desktop, 7, WindowAction::Minimize);
  EXPECT_TRUE(test::WaitUntil([&] { return list->minimized(otherWindow); }));
  // Our own process's window is left alone, even though it is listed.
  EXPECT_FALSE(list->minimized(own.id()));

  MinimizeOrRestoreOthers(desktop, 7, WindowAction::Restore);
  EXPECT_TRUE(test::WaitUntil([&] { return !list->minimized(otherWindow); }));
  EXPECT_TRUE(desktop.boxes.empty());
  test::Stop(other);
}

TEST_F(UnderWindowManager, SaveAppsSendsSaveYourselfToTheWindowsThatTakeIt) {
  // Two windows claim pid 1, one listing WM_SAVE_YOURSELF in WM_PROTOCOLS and one not; the third
  // claims the test's own pid.
  test::TestWindow takes(1, true), ignores(1, false), ours(getpid(), true);
  ASSERT_TRUE(test::WaitUntil([&] { return list->entries().size() == 3; }));

  test::ScriptedDesktop desktop;
  SaveOtherApplications(desktop, 7);
  EXPECT_TRUE(test::WaitUntil([&] { return takes.askedToSave(); }));
  EXPECT_FALSE(ignores.askedToSave());
  EXPECT_FALSE(ours.askedToSave());  // QX saves its own state itself
  EXPECT_TRUE(desktop.boxes.empty());
}

// A process id means something only on the machine the window's client runs on.
TEST_F(UnderWindowManager, AWindowOfAnotherMachineGivesNoProcess) {
  // The pid property is the test's own, but the client machine is not this host.
  test::TestWindow remote(getpid(), false, "elsewhere.example");
  ASSERT_TRUE(test::WaitUntil([&] { return list->entries().size() == 1; }));
  EXPECT_EQ(list->entries().front().window, remote.id());
  // The pid set on the window is reported as 0 because the machine differs.
  EXPECT_EQ(list->entries().front().pid, 0);
}

TEST(OpenWindowList, SaysWhenTheDesktopHasNoWindowList) {
  test::Sandbox sandbox;
  test::ScriptedDesktop desktop;
  {
    test::XSession bare(false);  // an X server without a window manager
    ASSERT_TRUE(bare.started());
    EXPECT_FALSE(OpenWindowList(desktop, 7));
  }
  // The first box came from the OpenWindowList call in the block above; this call adds the second.
  sandbox.env.unset("DISPLAY");
  MinimizeOrRestoreOthers(desktop, 7, WindowAction::Minimize);
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text,
            "The desktop offers no window list.\n\nNo window manager keeps a list of windows "
            "(EWMH _NET_CLIENT_LIST) on this display.");
  EXPECT_EQ(desktop.boxes[1].text,
            "The desktop offers no window list.\n\nThere is no X11 display (DISPLAY is not set).");
  EXPECT_EQ(desktop.boxes[1].icon, Icon::Warning);
}

// XWayland's root window and window list are not the desktop's: the X11 services
// say what they need instead of acting on what nobody sees.
TEST(OpenWindowList, SaysAWaylandSessionHasNone) {
  test::Sandbox sandbox;
  test::XSession xwayland(true);
  ASSERT_TRUE(xwayland.started());
  test::ScriptedDesktop desktop;
  // Each variable alone must mark a Wayland session, so each is set, tried and unset before the
  // next.
  for (auto [name, value] : {std::pair{"WAYLAND_DISPLAY", "wayland-0"},
                             std::pair{"XDG_SESSION_TYPE", "wayland"}}) {
    sandbox.env.set(name, value);
    desktop.boxes.clear();
    MinimizeOrRestoreOthers(desktop, 7, WindowAction::Minimize);
    ASSERT_EQ(desktop.boxes.size(), 1u) << name;
    EXPECT_EQ(desktop.boxes[0].text,
              "The desktop offers no window list.\n\n"
              "This needs an X11 session; this is a Wayland session.");
    sandbox.env.unset(name);
  }
}

}  // namespace
}  // namespace qx
