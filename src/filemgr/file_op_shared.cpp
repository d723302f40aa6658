#include "filemgr/file_op_shared.h"

#include <sys/stat.h>

#include "filemgr/transfer_file.h"
#include "frame/message_catalogue.h"

namespace qx {

bool MayReplace(Desktop& desktop, WindowId owner, const std::string& source,
                const std::string& destination) {
  // A directory in the way is not replaced: the transfer fails and says so.
  struct stat st;
  if (lstat(destination.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || SameFile(source, destination))
    return true;
  return Tell(desktop, owner, msg::kOverwriteFile, destination) == Answer::Yes;
}

void ShowNoTarget(Desktop& desktop, WindowId owner) {
  Sound(desktop, Tone::Refused);
  Tell(desktop, owner, msg::kNoTarget);
}

}  // namespace qx
