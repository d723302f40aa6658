#include "filemgr/ensure_directory.h"

#include <sys/stat.h>

#include <cerrno>

#include "filemgr/directory_op.h"
#include "frame/file_search.h"
#include "frame/message_catalogue.h"

namespace qx {

int EnsureDirectory(Desktop& desktop, WindowId owner, const std::string& path, bool ask,
                    const std::string& base) {
  const std::string full = ResolvePath(base.empty() ? CurrentDirectory() : base, path);
  struct stat st;
  if (stat(full.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return kDirectoryReady;
    Tell(desktop, owner, msg::kNotADirectory, path);
    return kNotADirectory;
  }
  if (ask && Tell(desktop, owner, msg::kCreateDirectory, path) != Answer::Yes)
    return kDirectoryDeclined;
  // Levels that exist already are passed over; the check below decides.
  const int made = DirectoryOp(DirOperation::MakeAllLevels, "/", full);
  const bool found = stat(full.c_str(), &st) == 0;
  if (!found || !S_ISDIR(st.st_mode)) {
    // The reason of the failed make, else what is found at the path.
    const int error = made > 0 ? made : found ? ENOTDIR : errno;
    Tell(desktop, owner, msg::kDirectoryNotCreated, path, SystemError{error});
    return kDirectoryNotMade;
  }
  return kDirectoryReady;
}

}  // namespace qx
