#include "filemgr/ensure_directory.h"

#include <sys/stat.h>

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
  DirectoryOp(DirOperation::MakeAllLevels, "/", full);
  if (stat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    Tell(desktop, owner, msg::kDirectoryNotCreated, path);
    return kDirectoryNotMade;
  }
  return kDirectoryReady;
}

}  // namespace qx
