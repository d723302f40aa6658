/*
 * Adapts the launch layer's window requests to the Qt viewer and the two program-input dialogs,
 * passing each one on with the stored desktop.
 */
#include "app/qt_launch_windows.h"

#include "launch/program_input_dialog.h"
#include "launch/program_inputs_dialog.h"
#include "viewer/viewer_record.h"
#include "viewer/viewer_window.h"

namespace qx {

// The viewer window belongs to the desktop whoever asked for it.
void QtLaunchWindows::openBuiltInViewer(WindowId, const std::string& path, bool edit) {
  // Edit mode maps to the kViewerEdit flag; otherwise no flag is set.
  OpenViewerWindow(desktop_, features_, path, edit ? unsigned(kViewerEdit) : 0u);
}

bool QtLaunchWindows::askProgramInputs(WindowId owner, std::string& text, LaunchFlags& launch) {
  return AskProgramInputs(desktop_, owner, text, launch);
}

bool QtLaunchWindows::askProgramInput(WindowId owner, std::string& text) {
  return AskProgramInput(desktop_, owner, text);
}

}  // namespace qx
