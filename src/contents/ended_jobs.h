#pragma once
// What jobs whose QX ended without its clean-up (killed) left in the job
// directory, told from the files of jobs still running and removed at start.
#include <string>

namespace qx {

// Removes from `jobDirectory`: output files named for a process that has
// ended ("output.<pid>.XXXXXX", made where unnamed files cannot be), and each
// conversion script "AT$$<n>.sh" that nothing holds locked any more, with its
// directory "CV<n>.$"; a conversion directory without its script goes too.
void RemoveEndedJobFiles(const std::string& jobDirectory);

}  // namespace qx
