#pragma once
// The desktop of the batch entry points (qx --list, qx --detect): no window;
// every message goes to standard error and every question is answered No.
#include "platform/desktop.h"

namespace qx {

class BatchDesktop : public Desktop {
 public:
  Answer messageBox(WindowId owner, const std::string& text, Buttons buttons,
                    Icon icon) override;
  void errorAlarm() override {}
  void tone(int, int) override {}
  void setPointer(Pointer) override {}
  bool pumpMessages() override { return false; }
  void showHelp(int) override {}
  std::optional<FramePosition> framePosition(WindowId) override { return std::nullopt; }
  void setFramePosition(WindowId, const FramePosition&) override {}
  void postMessage(WindowId, int) override {}
  void requestQuit() override {}
};

}  // namespace qx
