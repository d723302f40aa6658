#pragma once
// A private X server (Xvfb) for one test, with the openbox window manager
// when asked, and DISPLAY pointing at it while the session lives.
#include <signal.h>
#include <xcb/xcb.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "platform/window_list.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx::test {

// Starts `args` (a program found on PATH) as a child, with the system's
// XDG_DATA_DIRS when `systemData` (where a window manager finds its themes).
inline pid_t Spawn(std::initializer_list<const char*> args, bool systemData = false) {
  std::vector<char*> argv;
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (systemData) setenv("XDG_DATA_DIRS", "/usr/local/share:/usr/share", 1);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

inline std::string ThisHost() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// A top-level window made by the test, saying it belongs to process `pid`
// (the test's own, as QX's windows do, unless told otherwise) on `machine`
// (this one unless told otherwise).
class TestWindow {
 public:
  explicit TestWindow(std::uint32_t pid = getpid(), bool takesSaveYourself = false,
                      std::string machine = ThisHost())
      : c_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atom("_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        3, "own");
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLIENT_MACHINE,
                        XCB_ATOM_STRING, 8, machine.size(), machine.data());
    if (takesSaveYourself) {
      const xcb_atom_t save = atom("WM_SAVE_YOURSELF");
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atom("WM_PROTOCOLS"),
                          XCB_ATOM_ATOM, 32, 1, &save);
    }
    xcb_map_window(c_, window_);
    xcb_flush(c_);
  }
  ~TestWindow() { xcb_disconnect(c_); }
  std::uint32_t id() const { return window_; }

  // Whether a WM_SAVE_YOURSELF message has come.
  bool askedToSave() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      const bool save = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                        reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0] ==
                            atom("WM_SAVE_YOURSELF");
      std::free(event);
      if (save) return true;
    }
    return false;
  }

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

class XSession {
 public:
  explicit XSession(bool windowManager) {
    env_.unset("QT_QPA_PLATFORM");
    int ready[2];
    if (pipe(ready) != 0) return;
    const std::string fd = std::to_string(ready[1]);
    xvfb_ = Spawn({"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
                   "tcp", "-noreset"});
    close(ready[1]);
    char number[16] = {};
    const ssize_t got = read(ready[0], number, sizeof number - 1);
    close(ready[0]);
    if (got <= 0) return;
    display_ = ":" + std::to_string(std::stoi(number));
    env_.set("DISPLAY", display_);
    if (!windowManager) return;
    wm_ = Spawn({"openbox", "--sm-disable"}, true);
    std::unique_ptr<WindowList> list;
    WaitUntil([&] {
      std::string why;
      return (list = WindowList::Open(why)) != nullptr;
    });
    // The window manager is up once it lists a window mapped after its
    // start; one mapped while it is still starting may be missed.
    if (list) WaitUntil([&] {
      TestWindow probe;
      return WaitUntil([&] { return !list->entries().empty(); }, std::chrono::seconds(1));
    });
  }
  ~XSession() {
    Stop(wm_);
    Stop(xvfb_);
  }

  bool started() const { return !display_.empty(); }

 private:
  ScopedEnv env_;
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  std::string display_;
};

}  // namespace qx::test
