#pragma once
// Viewing and editing a file: the external viewer chosen by the file's
// extension or the editor, else the built-in viewer/editor.
#include <string>

#include "frame/settings.h"
#include "platform/desktop.h"

namespace qx {

class LaunchWindows;

// The viewer program for `path` by its extension; empty means the built-in viewer.
std::string ViewerFor(const Settings& settings, const std::string& path);

// Starts `program` on the file in a session of its own in a window.
void StartViewerProgram(Desktop& desktop, WindowId owner, const std::string& program,
                        const std::string& path);

// Starts the viewer on the file, or opens the built-in viewer (for editing
// when EditMode is on).
void ViewFile(Desktop& desktop, LaunchWindows& windows, const Settings& settings, WindowId owner,
              const std::string& path);

// Starts the Editor program on the file, or opens the built-in editor.
void EditFile(Desktop& desktop, LaunchWindows& windows, const Settings& settings, WindowId owner,
              const std::string& file);

}  // namespace qx
