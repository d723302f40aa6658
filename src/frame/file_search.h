#pragma once
// Finding QX's files and the files users name; the search-path routines
// below them come with it.
#include <optional>
#include <string>
#include <vector>

#include "platform/path_search.h"

namespace qx {

// Full name of a file or directory: as written when it exists (joined to the
// current directory when it holds no "/"), else found along PATH, DPATH and
// XPATH, then $XDG_CONFIG_HOME/qx, the program's own ../share/qx and
// $XDG_DATA_DIRS/*/qx. Nothing when not found. "~" and "~/..." name the home
// directory.
std::optional<std::string> LocateFile(const std::string& name);

// "~" and "~/..." with the home directory put in; other names as they are.
std::string ExpandHome(const std::string& name);

// The current directory; empty when it cannot be read (it was removed).
std::string CurrentDirectory();

// Where QX keeps the file `name`: where LocateFile finds it; else, for a new
// file, in the first directory of DPATH (an empty first element counts as no
// DPATH, as it would name the root directory), else in $XDG_CONFIG_HOME/qx,
// which is created.
std::string QxFileLocation(const std::string& name);

// The directory of the running program; empty when it cannot be read.
std::string ProgramDirectory();

// The directories LocateFile searches after the environment's search paths.
std::vector<std::string> QxFileDirectories();

}  // namespace qx
