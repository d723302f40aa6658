#pragma once
// What the fuzz targets share: a desktop that answers nothing and a scratch
// file that a reader can be pointed at.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/desktop.h"

namespace qx::fuzz {

// Records nothing, answers every box with Cancel.
class SilentDesktop : public Desktop {
 public:
  Answer messageBox(WindowId, const std::string&, Buttons, Icon) override { return Answer::Cancel; }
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

// A private directory for the whole run, removed at exit; HOME, the XDG
// directories and DPATH point into it, so nothing of the user's is read.
const std::string& ScratchDirectory();

// Writes `bytes` to `name` in the scratch directory and returns its path.
std::string WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size);

}  // namespace qx::fuzz
