#pragma once
// What program execution needs of the window side: telling an owner window
// that its related session ended, the built-in viewer, and the two dialogs
// that ask for arguments. The Qt side fills them (qt_launch_hooks.h); tests
// fill them with their own doubles.
#include <functional>
#include <string>

#include "launch/launch_flags.h"
#include "platform/desktop.h"

namespace qx {

struct LaunchHooks {
  // Posts UM_SESSIONENDED to the owner window.
  std::function<void(WindowId owner)> postSessionEnded;
  // Hands on a quit request that a wait for a program met and took out of
  // the message queue.
  std::function<void()> requestQuit;
  // Opens the built-in viewer on `path`, for editing when `edit` is set.
  std::function<void(WindowId owner, const std::string& path, bool edit)> openBuiltInViewer;
  // The Program Inputs dialog: the arguments (at most 1000 characters) and the
  // launch options; false on Cancel.
  std::function<bool(WindowId owner, std::string& text, LaunchFlags& launch)> askProgramInputs;
  // The Program input dialog: one text of at most 10240 characters; false on Cancel.
  std::function<bool(WindowId owner, std::string& text)> askProgramInput;
};

LaunchHooks& TheLaunchHooks();

// The internal message a related session's end posts to its owner window.
inline constexpr int UM_SESSIONENDED = 2;  // WM_USER + 2

}  // namespace qx
