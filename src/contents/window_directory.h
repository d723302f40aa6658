#pragma once
// The private directory of each contents window, "<WorkDir>/Z$.<n>", numbered
// by a process-wide counter that starts at 1.
#include <string>

namespace qx {

// Takes the next number and gives the window directory inside `workDir`.
std::string NextWindowDirectory(const std::string& workDir);

// Creates the directory with all missing parents and empties it. False when it
// cannot be made.
bool PrepareWindowDirectory(const std::string& dir);

// Removes the directory and everything in it (links are removed, never
// followed); a process standing inside it does not keep it.
bool RemoveWindowDirectory(const std::string& dir);

}  // namespace qx
