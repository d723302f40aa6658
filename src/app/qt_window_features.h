#pragma once
// The features that windows reach through the wiring and that are built:
// the function-key macros, Program Setup, the grep window, the Group Manager
// and printing.
// The rest still say that they are not available.
#include "frame/window_features.h"
#include "launch/group_doors.h"
#include "launch/launch_windows.h"

namespace qx {

class QtWindowFeatures : public WindowFeatures {
 public:
  QtWindowFeatures(Desktop& desktop, LaunchWindows& launch)
      : WindowFeatures(desktop), launch_(launch) {}

  // The group windows exist once start-up has made its windows.
  void attachGroupWindows(GroupWindowsDoor& groups) { groups_ = &groups; }

  void runMacro(WindowId owner, int slot, const MacroArguments& arguments) override;
  void programSetup(WindowId owner) override;
  void grep(WindowId owner) override;
  void groupManager(WindowId owner) override;
  bool printing() const override { return true; }
  PrintStart printFile(WindowId owner, const std::string& path) override;

 private:
  LaunchWindows& launch_;
  GroupWindowsDoor* groups_ = nullptr;
};

}  // namespace qx
