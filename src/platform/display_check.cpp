/*
 * Decides whether a display is reachable by checking the environment in a fixed order: a
 * display-less Qt platform or a set WAYLAND_DISPLAY ends the check at once, and only an X display
 * named in DISPLAY is actually tried with a brief XCB connection.
 */
#include "platform/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace qx {

namespace {

// An empty variable counts as unset.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

bool NeedsNoDisplay(std::string_view platform) {
  // Prefix match, so a value with options such as "offscreen:size=…" still counts.
  for (std::string_view p : {"offscreen", "minimal", "vnc", "eglfs", "linuxfb"})
    if (platform.substr(0, p.size()) == p) return true;
  return false;
}

}  // namespace

std::optional<std::string> DisplayProblem() {
  if (const char* platform = Env("QT_QPA_PLATFORM"); platform && NeedsNoDisplay(platform))
    return std::nullopt;
  if (Env("WAYLAND_DISPLAY")) return std::nullopt;
  const char* display = Env("DISPLAY");
  if (!display) return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  // xcb_connect hands back a connection object even when it fails, so it is always disconnected
  // after the error is read.
  xcb_connection_t* c = xcb_connect(display, nullptr);
  bool failed = xcb_connection_has_error(c) != 0;
  xcb_disconnect(c);
  if (failed) return std::string("cannot connect to the display \"") + display + "\"";
  return std::nullopt;
}

}  // namespace qx
