#pragma once
// Finding QX's files and the files users name; the search-path routines
// below them come with it.
#include <optional>
#include <string>
#include <vector>

#include "platform/path_search.h"

namespace qx {

// Full name of one of QX's own files (QX.INI, ARCHIVER.BB2, QXASSOC.QX2,
// QXGROUP.QX2), which hold commands that QX runs: an absolute name ("~" and
// "~/..." name the home directory) as written; a bare name in the absolute
// directories of DPATH, then $XDG_CONFIG_HOME/qx, the program's own
// ../share/qx and $XDG_DATA_DIRS/*/qx. Never in the current directory, nor
// along PATH: a file there is not one the user put in place for QX. Nothing
// when not found or when the name is relative with a directory in it.
std::optional<std::string> LocateFile(const std::string& name);

// "~" and "~/..." with the home directory put in; other names as they are.
std::string ExpandHome(const std::string& name);

// The current directory; empty when it cannot be read (it was removed).
std::string CurrentDirectory();

// Where QX keeps the file `name`: where LocateFile finds it; else, for a new
// file, in the first directory of DPATH when that is absolute (an empty or
// relative one would mean the current directory), else in $XDG_CONFIG_HOME/qx,
// which is created.
std::string QxFileLocation(const std::string& name);

// The directory of the running program; empty when it cannot be read.
std::string ProgramDirectory();

// Names the program's own ../share/qx, where the scripts the shipped
// archiver entries call lie, in $QX_SHARE for the commands QX starts. Run at
// start, before any thread.
void ExportShareDirectory();

// The directories LocateFile searches after the environment's search paths.
std::vector<std::string> QxFileDirectories();

}  // namespace qx
