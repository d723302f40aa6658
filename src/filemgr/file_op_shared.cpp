#include "filemgr/file_op_shared.h"

#include <sys/stat.h>

#include "filemgr/transfer_file.h"
#include "frame/messages.h"

namespace qx {

bool MayReplace(Desktop& desktop, WindowId owner, const std::string& source,
                const std::string& destination) {
  // A directory in the way is not replaced: the transfer fails and says so.
  struct stat st;
  if (lstat(destination.c_str(), &st) != 0 || S_ISDIR(st.st_mode) || SameFile(source, destination))
    return true;
  return ShowMessage(desktop, {Buttons::YesNo, Icon::None}, owner,
                     "File \"%s\"already exists.  Overwrite?",
                     destination.c_str()) == Answer::Yes;
}

void ShowNoTarget(Desktop& desktop, WindowId owner) {
  desktop.tone(100, 100);
  ShowMessage(desktop, {Buttons::Cancel, Icon::None}, owner, "%s",
              "Try selecting a listbox item first.  Highlight one with a single click, or, for "
              "a file, type into the Filename: entry field.  Double-clicking a file causes the "
              "default action, viewing, to occur (or execution if an executable type and Launch "
              "mode is active.)");
}

}  // namespace qx
