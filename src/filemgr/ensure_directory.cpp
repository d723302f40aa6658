#include "filemgr/ensure_directory.h"

#include <sys/stat.h>

#include "filemgr/directory_op.h"
#include "frame/file_search.h"
#include "frame/messages.h"

namespace qx {

int EnsureDirectory(Desktop& desktop, WindowId owner, const std::string& path, bool ask,
                    const std::string& base) {
  const std::string full = ResolvePath(base.empty() ? CurrentDirectory() : base, path);
  struct stat st;
  if (stat(full.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return kDirectoryReady;
    ShowMessage(desktop, {Buttons::Cancel, Icon::Warning}, owner,
                "\"%s\" exists and isn't a directory.", path.c_str());
    return kNotADirectory;
  }
  if (ask && ShowMessage(desktop, {Buttons::YesNo, Icon::None}, owner,
                         "Directory \"%s\" doesn't exist.  Create it?",
                         path.c_str()) != Answer::Yes)
    return kDirectoryDeclined;
  // Levels that exist already are passed over; the check below decides.
  DirectoryOp(DirOperation::MakeAllLevels, "/", full);
  if (stat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    ShowMessage(desktop, {Buttons::Cancel, Icon::Warning}, owner, "Creation of \"%s\" failed.",
                path.c_str());
    return kDirectoryNotMade;
  }
  return kDirectoryReady;
}

}  // namespace qx
