#pragma once
// A running process's priority as a class (1 idle, 2 normal, 3 time
// critical, 4 fixed high, below 3) and a delta within it (-31 to 31, higher
// runs sooner), set through setpriority(2) on every thread of the process.
#include <sys/types.h>

namespace qx {

// The error numbers a refused change reports.
inline constexpr int kPriorityInvalidProcess = 303;
inline constexpr int kPriorityInvalidDelta = 304;
inline constexpr int kPriorityNotDescendant = 305;      // a process we have no right over
inline constexpr int kPriorityNotSessionManager = 306;  // raising it needs privilege
inline constexpr int kPriorityInvalidClass = 307;

// The nice value for a class and delta: 1 gives 11 to 17, 2 gives -3 to 3,
// 4 gives -11 to -5 and 3 gives -19 to -13, the delta's high end first.
int NiceValueFor(int priorityClass, int delta);

// Sets the priority of every thread of process `pid`. 0, or one of the error
// numbers above.
int SetProcessPriority(pid_t pid, int priorityClass, int delta);

}  // namespace qx
