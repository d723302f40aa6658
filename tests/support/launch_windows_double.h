#pragma once
// Stands in for the window side of starting programs: records what the
// built-in viewer was asked to open and answers the argument dialogs as the
// test says (Cancel when it says nothing).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "launch/launch_windows.h"

namespace qx::test {

class LaunchWindowsDouble : public LaunchWindows {
 public:
  void openBuiltInViewer(WindowId, const std::string& path, bool edit) override {
    opened.emplace_back(path, edit);
    if (onViewer) onViewer(path, edit);
  }
  bool askProgramInputs(WindowId, std::string& text, LaunchFlags& launch) override {
    return inputs && inputs(text, launch);
  }
  bool askProgramInput(WindowId, std::string& text) override { return input && input(text); }

  std::vector<std::pair<std::string, bool>> opened;  // path, for editing
  std::function<void(const std::string& path, bool edit)> onViewer;
  std::function<bool(std::string& text, LaunchFlags& launch)> inputs;
  std::function<bool(std::string& text)> input;
};

}  // namespace qx::test
