#pragma once
// Telling the files of a process that has ended from those of a running one
// by the process id in their names.
#include <string_view>

namespace qx {

// True when `digits` is a process id (decimal digits only) of no running
// process; false for any other text and for a running process.
bool IsEndedProcessId(std::string_view digits);

}  // namespace qx
