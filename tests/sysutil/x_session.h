#pragma once
// A private X server (Xvfb) for one test, with the openbox window manager
// when asked, and DISPLAY pointing at it while the session lives.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_list.h"
#include "support/temp_dir.h"

namespace qx::test {

// Waits up to ten seconds for `condition`.
inline bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 200; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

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

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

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
    WaitFor([] {
      std::string why;
      return WindowList::Open(why) != nullptr;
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
