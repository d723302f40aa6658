#pragma once
// Routines that must run once at process end, however it ends: a normal return,
// exit(), or SIGTERM, SIGINT or SIGHUP. They run last-in first-out, each at most
// once, and a routine that has run takes itself off the list.
#include <functional>
#include <mutex>
#include <string>

namespace qx {

// Enters `routine` under `name` (a second entry under the same name replaces it).
void AddExitRoutine(const std::string& name, std::function<void()> routine);

// Takes the routine off the list without running it.
void RemoveExitRoutine(const std::string& name);

// Runs the routine now if it is still on the list, and takes it off.
void RunExitRoutine(const std::string& name);

// Runs every routine still on the list, newest first.
void RunExitRoutines();

// Holds the routines off while the caller starts a child and enters the
// routine that ends it: a signal in between then still ends the child.
std::unique_lock<std::recursive_mutex> HoldExitRoutines();

// Installs the atexit hook and the SIGTERM/SIGINT/SIGHUP handlers, and ignores
// SIGPIPE for the whole process (programs it starts get the default back). On a
// signal the routines run on a watcher thread and the process then ends by
// that signal.
void InstallExitHandlers();

// True while the routines run because of a signal: nobody is there to answer a
// question then.
bool EndingBySignal();

}  // namespace qx
