#pragma once
// The window side of starting programs for real: the built-in viewer and the
// Program Inputs and Program input dialogs.
#include "frame/window_features.h"
#include "launch/launch_windows.h"

namespace qx {

class QtLaunchWindows : public LaunchWindows {
 public:
  // Dialogs' boxes go to `desktop`; the viewers opened hand their macro keys
  // to `features`.
  QtLaunchWindows(Desktop& desktop, WindowFeatures& features)
      : desktop_(desktop), features_(features) {}

  void openBuiltInViewer(WindowId owner, const std::string& path, bool edit) override;
  bool askProgramInputs(WindowId owner, std::string& text, LaunchFlags& launch) override;
  bool askProgramInput(WindowId owner, std::string& text) override;

 private:
  Desktop& desktop_;
  WindowFeatures& features_;
};

}  // namespace qx
