#pragma once
// What starting programs needs of the window side: the built-in viewer and
// the two dialogs that ask for arguments. Windows hand theirs to the routines
// that start programs; tests hand in their own.
#include <string>

#include "launch/launch_flags.h"
#include "platform/desktop.h"

namespace qx {

class LaunchWindows {
 public:
  virtual ~LaunchWindows() = default;

  // Opens the built-in viewer on `path`, for editing when `edit` is set.
  virtual void openBuiltInViewer(WindowId owner, const std::string& path, bool edit) = 0;
  // The Program Inputs dialog: the arguments (at most 1000 characters) and the
  // launch options; false on Cancel.
  virtual bool askProgramInputs(WindowId owner, std::string& text, LaunchFlags& launch) = 0;
  // The Program input dialog: one text of at most 10240 characters; false on Cancel.
  virtual bool askProgramInput(WindowId owner, std::string& text) = 0;
};

}  // namespace qx
