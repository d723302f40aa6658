/*
 * Decides how a file is shown or edited. ViewFile asks ViewerFor for a program by the file's
 * extension, falling back to the general Viewer setting, and opens the built-in viewer when the
 * result is empty. EditFile does the same with the Editor setting, opening the built-in viewer in
 * edit mode when none is set. Each external program goes through StartViewerProgram, in a windowed
 * session of its own, with the file's absolute name as its one added word.
 */
#include "launch/viewers.h"

#include <strings.h>

#include <initializer_list>

#include "frame/message_catalogue.h"
#include "launch/execute.h"
#include "launch/launch_windows.h"
#include "launch/program_check.h"

namespace qx {

namespace {

// Pairs extensions, each with its leading dot, with the Settings member naming their viewer.
struct ViewerRule {
  std::initializer_list<const char*> extensions;
  std::string Settings::*viewer;
};

// Tried in this order.
const ViewerRule kViewerRules[] = {
    {{".INF"}, &Settings::infViewer}, {{".MET", ".SPL", ".PIF"}, &Settings::metafileViewer},
    {{".PKT"}, &Settings::packetViewer}, {{".ICO", ".PTR"}, &Settings::iconViewer},
    {{".GIF"}, &Settings::gifViewer}, {{".BMP"}, &Settings::bitmapViewer},
};

}  // namespace

void StartViewerProgram(Desktop& desktop, WindowId owner, const std::string& program,
                        const std::string& path) {
  // The file goes by its absolute name, so that a name starting with "-" never
  // reads as an option of the program.
  ExecuteCommand(desktop, ExecFlags::kWindowedSession, owner,
                 ShellCommand::FromUser(program).addWord(AbsoluteName(path)));
}

std::string ViewerFor(const Settings& settings, const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot != std::string::npos) {
    // The extension runs from the last dot to the end of the path, dot included. So "a.tar.gz"
    // gives ".gz", and "dir.x/file" gives ".x/file", which matches no rule and falls to the
    // general viewer.
    const char* extension = path.c_str() + dot;
    for (const ViewerRule& rule : kViewerRules) {
      const std::string& viewer = settings.*rule.viewer;
      // A rule whose viewer is unset is passed over, so a ".GIF" file with no GIF viewer falls to
      // the general Viewer setting and not straight to the built-in viewer.
      if (viewer.empty()) continue;
      for (const char* e : rule.extensions)
        if (strcasecmp(extension, e) == 0) return viewer;
    }
  }
  return settings.viewer;
}

void ViewFile(Desktop& desktop, LaunchWindows& windows, const Settings& settings, WindowId owner,
              const std::string& path) {
  const std::string viewer = ViewerFor(settings, path);
  if (viewer.empty())
    windows.openBuiltInViewer(owner, path, settings.editMode);
  else
    StartViewerProgram(desktop, owner, viewer, path);
}

void EditFile(Desktop& desktop, LaunchWindows& windows, const Settings& settings, WindowId owner,
              const std::string& file) {
  const std::string& editor = settings.editor;
  if (editor.empty())
    windows.openBuiltInViewer(owner, file, true);
  else
    StartViewerProgram(desktop, owner, editor, file);
}

}  // namespace qx
