/*
 * Resolves a typed path against the current directory into either a new current directory or the
 * full path of a file, first trying the whole text as a directory and only then splitting it at
 * the last "/". DirectoryOp with Change does the entering and writes the resulting directory; the
 * outcome starts as unreachable, holding `current`.
 */
#include "filemgr/go_to_path.h"

#include "filemgr/directory_op.h"
#include "frame/file_search.h"
#include "frame/work_directory.h"

namespace qx {

GoToPathOutcome GoToPath(const std::string& current, const std::string& path) {
  GoToPathOutcome out;
  out.directory = current;
  const std::string text = ExpandHome(path);
  if (text.empty()) {
    out.result = kPathIsDirectory;
    return out;
  }
  // A path that names a directory as a whole is entered, with or without a
  // final "/".
  if (DirectoryOp(DirOperation::Change, current, text, &out.directory) == 0) {
    out.result = kPathIsDirectory;
    return out;
  }
  const std::size_t slash = text.rfind('/');
  if (slash == std::string::npos) {
    out.result = kPathIsFile;
    out.file = InDirectory(current, text);
    return out;
  }
  // Example: "/x" splits at 0, so the directory part is "/" rather than an empty string; "a/b/c"
  // enters "a/b" and names "c" there.
  const std::string directoryPart = slash == 0 ? "/" : text.substr(0, slash);
  // When the directory part cannot be entered, the result stays kPathUnreachable.
  if (DirectoryOp(DirOperation::Change, current, directoryPart, &out.directory) != 0) return out;
  out.result = kPathIsFile;
  out.file = InDirectory(out.directory, text.substr(slash + 1));
  return out;
}

std::string LeaveWorkDirectory(const std::string& directory) {
  return OutsideWorkDirectory(directory);
}

}  // namespace qx
