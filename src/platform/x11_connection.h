#pragma once
// A connection of QX's own to the X server named by $DISPLAY, for the desktop
// services that Qt does not offer: the root window's background and the
// window manager's list of windows (EWMH).
#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qx {

class X11Connection {
 public:
  // Nothing when there is no X server to talk to; `why` then says so.
  static std::unique_ptr<X11Connection> Open(std::string& why);
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  xcb_connection_t* connection() const { return connection_; }
  const xcb_screen_t& screen() const { return *screen_; }
  xcb_window_t root() const { return screen_->root; }

  xcb_atom_t atom(const char* name);
  // A property of 32-bit items of any type; empty when the window lacks it.
  std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property);
  // A text property (UTF8_STRING or STRING); nothing when the window lacks it.
  std::optional<std::string> text(xcb_window_t window, xcb_atom_t property);
  // Sends a 32-bit client message about `window` to the root window, where
  // the window manager takes it.
  void sendToRoot(xcb_window_t window, xcb_atom_t type, std::initializer_list<std::uint32_t> data);
  // Waits until the server has handled every request sent; false when the
  // connection broke.
  bool sync();

 private:
  X11Connection(xcb_connection_t* connection, xcb_screen_t* screen)
      : connection_(connection), screen_(screen) {}
  xcb_connection_t* connection_;
  xcb_screen_t* screen_;
};

}  // namespace qx
