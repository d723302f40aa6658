#pragma once
// Window tests: the real desktop, recording the tones it rings and the help
// panels asked for (which it still shows once a help window exists). Header
// only, as the window tests alone link Qt.
#include <vector>

#include "platform/qt_desktop.h"

namespace qx::test {

class RecordingDesktop : public QtDesktop {
 public:
  void tone(int hz, int) override { tones.push_back(hz); }
  void showHelp(int panel) override {
    panels.push_back(panel);
    QtDesktop::showHelp(panel);
  }

  std::vector<int> tones;
  std::vector<int> panels;
};

}  // namespace qx::test
