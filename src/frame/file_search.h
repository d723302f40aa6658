#pragma once
// Finding files along the environment's search paths.
#include <optional>
#include <string>
#include <vector>

namespace qx {

// Full name of a file or directory: as written when it exists (joined to the
// current directory when it holds no "/"), else found along PATH, DPATH and
// XPATH, then $XDG_CONFIG_HOME/qx, the program's own ../share/qx and
// $XDG_DATA_DIRS/*/qx. Nothing when not found. "~" and "~/..." name the home
// directory.
std::optional<std::string> LocateFile(const std::string& name);

// The first element of the ":"-separated list in `variable` that holds `name`.
std::optional<std::string> FindOnEnvPath(const char* variable, const std::string& name);

// A program named without a directory, found as the shell finds it: the first
// regular file along PATH that may be executed. When there is none, the first
// file of that name of any kind, so that a check can say why it cannot run.
std::optional<std::string> FindProgramOnPath(const std::string& name);

// Whether the name leads to something; a link counts by what it points to.
bool PathExists(const std::string& path);

// Whether the name leads to a regular file (through links).
bool IsRegularFile(const std::string& path);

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
