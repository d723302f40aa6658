#include "sysutil/window_commands.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "sysutil/x_session.h"

namespace qx {
namespace {

// A window of the test's own process, as QX's own windows are.
class OwnWindow {
 public:
  OwnWindow() : c_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const std::uint32_t pid = getpid();
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        3, "own");
    xcb_map_window(c_, window_);
    xcb_flush(c_);
  }
  ~OwnWindow() { xcb_disconnect(c_); }
  std::uint32_t id() const { return window_; }

 private:
  xcb_atom_t atom(const char* name) {
    auto* reply =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply->atom;
    std::free(reply);
    return a;
  }
  xcb_connection_t* c_;
  xcb_window_t window_ = 0;
};

// The window of process `pid` in the window list; 0 while there is none.
std::uint32_t WindowOf(WindowList& list, pid_t pid) {
  for (const SwitchEntry& entry : list.entries())
    if (entry.pid == pid) return entry.window;
  return 0;
}

TEST(MinimizeOrRestoreOthers, ActsOnAnotherProcessWindowAndLeavesOursAlone) {
  test::Sandbox sandbox;
  test::XSession session(true);
  ASSERT_TRUE(session.started());
  std::string why;
  auto list = WindowList::Open(why);
  ASSERT_TRUE(list) << why;

  const pid_t other = test::Spawn({std::getenv("QX_TEST_GUI")});
  OwnWindow own;
  std::uint32_t otherWindow = 0;
  ASSERT_TRUE(test::WaitFor([&] { return (otherWindow = WindowOf(*list, other)) != 0; }));
  ASSERT_TRUE(test::WaitFor([&] { return WindowOf(*list, getpid()) == own.id(); }));
  const auto entries = list->entries();
  const auto listed = std::find_if(entries.begin(), entries.end(),
                                   [&](const SwitchEntry& e) { return e.pid == other; });
  EXPECT_EQ(listed->title, "qx_test_gui");
  EXPECT_TRUE(listed->visible);

  test::ScriptedDesktop desktop;
  MinimizeOrRestoreOthers(desktop, 7, WindowAction::Minimize);
  EXPECT_TRUE(test::WaitFor([&] { return list->minimized(otherWindow); }));
  EXPECT_FALSE(list->minimized(own.id()));

  MinimizeOrRestoreOthers(desktop, 7, WindowAction::Restore);
  EXPECT_TRUE(test::WaitFor([&] { return !list->minimized(otherWindow); }));
  EXPECT_TRUE(desktop.boxes.empty());
  test::Stop(other);
}

TEST(OpenWindowList, SaysWhenTheDesktopHasNoWindowList) {
  test::Sandbox sandbox;
  test::ScriptedDesktop desktop;
  {
    test::XSession bare(false);  // an X server without a window manager
    ASSERT_TRUE(bare.started());
    EXPECT_FALSE(OpenWindowList(desktop, 7));
  }
  sandbox.env.unset("DISPLAY");
  MinimizeOrRestoreOthers(desktop, 7, WindowAction::Minimize);
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[0].text,
            "The desktop offers no window list.\r\rNo window manager keeps a list of windows "
            "(EWMH _NET_CLIENT_LIST) on this display.");
  EXPECT_EQ(desktop.boxes[1].text,
            "The desktop offers no window list.\r\rThere is no X11 display (DISPLAY is not set).");
  EXPECT_EQ(desktop.boxes[1].icon, Icon::Warning);
}

}  // namespace
}  // namespace qx
