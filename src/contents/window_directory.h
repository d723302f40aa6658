#pragma once
// The private directory of each contents window, "<WorkDir>/Z$.<n>", numbered
// by a process-wide counter that starts at 1.
#include <string>

namespace qx {

// Takes the next number and gives the window directory inside `workDir`.
std::string NextWindowDirectory(const std::string& workDir);

// Makes the directory with mode 0700, or empties one of ours left over (mode
// 0700, not a link), never following a link below it. False when it cannot
// be made or something else is in its place.
bool PrepareWindowDirectory(const std::string& dir);

// The next window directory that can be prepared, skipping numbers whose
// name is taken by something that is not ours. Empty without a work
// directory, or when none could be prepared: members are extracted nowhere else.
std::string MakeWindowDirectory(const std::string& workDir);

// Removes every symbolic link in the directory's tree, never following one.
void RemoveLinksBelow(const std::string& dir);

// Removes the directory and everything in it (links are removed, never
// followed); a process standing inside it does not keep it.
bool RemoveWindowDirectory(const std::string& dir);

}  // namespace qx
