#pragma once
// The kinds of desktop objects QX can create as freedesktop .desktop entries.
#include <string>
#include <vector>

namespace qx {

// Folders become directories, programs Type=Application entries, and data
// files (icons and bitmaps among them) Type=Link entries.
std::vector<std::string> QueryObjectClasses();

}  // namespace qx
