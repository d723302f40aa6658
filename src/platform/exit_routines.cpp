#include "platform/exit_routines.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace qx {

namespace {

struct Entry {
  std::string name;
  std::function<void()> routine;
};

// Never destroyed: the routines run from atexit, after static destructors may
// have begun.
std::recursive_mutex& ListLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

std::vector<Entry>& List() {
  static auto* list = new std::vector<Entry>;
  return *list;
}

std::atomic<bool> endingBySignal{false};
int signalPipe[2] = {-1, -1};

// Takes the routine of that name off the list and hands it back.
std::function<void()> Take(const std::string& name) {
  auto& list = List();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->name == name) {
      auto routine = std::move(it->routine);
      list.erase(it);
      return routine;
    }
  }
  return {};
}

void OnSignal(int sig) {
  unsigned char s = static_cast<unsigned char>(sig);
  if (write(signalPipe[1], &s, 1) < 0) _exit(128 + sig);
}

void WatchSignals() {
  unsigned char s = 0;
  while (read(signalPipe[0], &s, 1) != 1) {
  }
  endingBySignal = true;
  RunExitRoutines();
  std::signal(s, SIG_DFL);
  raise(s);
  _exit(128 + s);
}

}  // namespace

void AddExitRoutine(const std::string& name, std::function<void()> routine) {
  std::lock_guard guard(ListLock());
  Take(name);
  List().push_back({name, std::move(routine)});
}

void RemoveExitRoutine(const std::string& name) {
  std::lock_guard guard(ListLock());
  Take(name);
}

void RunExitRoutine(const std::string& name) {
  std::lock_guard guard(ListLock());
  if (auto routine = Take(name)) routine();
}

std::unique_lock<std::recursive_mutex> HoldExitRoutines() {
  return std::unique_lock(ListLock());
}

void RunExitRoutines() {
  std::lock_guard guard(ListLock());
  while (!List().empty()) {
    auto routine = std::move(List().back().routine);
    List().pop_back();
    if (routine) routine();
  }
}

void InstallExitHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::atexit([] { RunExitRoutines(); });
    // A reader that has gone (an archiver's pipe, a later start that gave up
    // on its answer) makes a write fail instead of ending QX unsaved.
    std::signal(SIGPIPE, SIG_IGN);
    if (pipe(signalPipe) != 0) return;
    std::thread(WatchSignals).detach();
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
  });
}

bool EndingBySignal() { return endingBySignal; }

}  // namespace qx
