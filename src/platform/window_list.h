#pragma once
// The switch list: the window manager's list of top-level windows
// (_NET_CLIENT_LIST, EWMH) with their process ids (_NET_WM_PID), and what QX
// asks the window manager to do with them: minimize, restore, activate, and
// the save-yourself request (WM_SAVE_YOURSELF) to those that take it.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qx {

class X11Connection;

struct SwitchEntry {
  std::uint32_t window = 0;
  pid_t pid = 0;         // 0 when the window does not say, or is of another machine
  bool visible = true;   // listed for the user (not a skip-taskbar window)
  std::string title;
};

class WindowList {
 public:
  // Nothing when there is no X server or no window manager keeps the list;
  // `why` then says which.
  static std::unique_ptr<WindowList> Open(std::string& why);
  ~WindowList();

  // The windows in the window manager's order (oldest first).
  std::vector<SwitchEntry> entries();

  void minimize(std::uint32_t window);
  // Brings a minimized window back (and to the front).
  void restore(std::uint32_t window);
  void activate(std::uint32_t window);
  // Sends WM_SAVE_YOURSELF when the window takes it; true when it was sent.
  bool saveYourself(std::uint32_t window);
  // Whether the window manager shows the window minimized (ICCCM WM_STATE).
  bool minimized(std::uint32_t window);

  // Waits until the server has handled every request sent.
  bool sync();

 private:
  explicit WindowList(std::unique_ptr<X11Connection> x);
  std::unique_ptr<X11Connection> x_;
};

}  // namespace qx
