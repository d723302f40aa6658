#pragma once
// The private work directory "Z$": archiver list output and extracted members
// live there; it is made at start and removed at process end.
#include <string>

#include "platform/desktop.h"

namespace qx {

struct WorkDirectory {
  std::string startDirectory;  // the current directory when it was prepared
  std::string name;            // empty while no work directory exists
};

// The process-wide work directory.
WorkDirectory& TheWorkDirectory();

// Makes "$XDG_CACHE_HOME/qx/<display>/Z$" with mode 0700 and remembers
// `startDirectory` (or the current directory when that is empty) as the start
// directory. A left-over one of our own (ours, mode 0700, not a link) is reused
// when running as the shell or after Yes, emptied of its ordinary files; one
// that is not ours alone is never used. After No the process ends with exit
// code 1, or, with `KeepRunning`, goes on without a work directory and gets
// false. Without archivers no work directory is made. Enters
// RemoveWorkDirectory in the exit routines.
enum class WorkDirRefusal { EndProcess, KeepRunning };
bool PrepareWorkDirectory(Desktop& desktop, bool haveArchivers, bool runningAsShell,
                          WorkDirRefusal onRefusal = WorkDirRefusal::EndProcess,
                          const std::string& startDirectory = {});

// Returns to the start directory and removes the work directory with everything
// below it (links are removed, never followed), asking whether to retry while
// the removal fails. Takes itself off the exit routines.
void RemoveWorkDirectory(Desktop& desktop);

// The guard for a directory change: a path inside a work directory ("/Z$/" in
// it, or ending in "/Z$") gives the directory that holds that Z$; any other
// path comes back unchanged.
std::string OutsideWorkDirectory(const std::string& path);

// True for a directory name that marks a work directory ("Z$").
bool IsWorkDirectoryName(const std::string& name);

}  // namespace qx
