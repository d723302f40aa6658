#pragma once
// Going to a typed path: a directory becomes the current one, anything else
// names a file in a directory. Paths keep their case.
#include <string>

namespace qx {

enum GoToPathResult {
  kPathUnreachable = 0,  // the directory part cannot be entered
  kPathIsDirectory = 1,  // `directory` is the new current directory
  kPathIsFile = 2,       // `file` is the full path of the name (it may not exist)
};

struct GoToPathOutcome {
  int result = kPathUnreachable;
  std::string directory;  // the current directory afterwards (the old one when unreachable)
  std::string file;       // for kPathIsFile: the full path
};

// Goes to `path` from the directory `current` ("~" and "~/..." name the home
// directory, "" stays): a path that names a directory is entered; else a name
// without "/" is a file in `current`, and otherwise the part before the last
// "/" is entered and what follows is a file name there.
// A directory entered is remembered as its mount's last visited one.
GoToPathOutcome GoToPath(const std::string& current, const std::string& path);

// `directory`, or, when it lies in a work directory (a "/Z$/" component or a
// final "/Z$"), the directory above that Z$.
std::string LeaveWorkDirectory(const std::string& directory);

}  // namespace qx
