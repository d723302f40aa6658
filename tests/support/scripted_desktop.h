#pragma once
// A Desktop that records every box, tone and pointer change and answers boxes
// from a queue (Error when the queue is empty), for logic tests.
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop.h"

namespace qx::test {

struct RecordedBox {
  WindowId owner;
  std::string text;
  Buttons buttons;
  Icon icon;
};

struct RecordedTone {
  int hz;
  int ms;
};

class ScriptedDesktop : public Desktop {
 public:
  Answer messageBox(WindowId owner, const std::string& text, Buttons buttons,
                    Icon icon) override;
  void errorAlarm() override { ++alarms; }
  void tone(int hz, int ms) override { tones.push_back({hz, ms}); }
  void setPointer(Pointer pointer) override { pointers.push_back(pointer); }
  bool pumpMessages() override;
  void showHelp(int panel) override { helpPanels.push_back(panel); }
  std::optional<FramePosition> framePosition(WindowId frame) override;
  void setFramePosition(WindowId frame, const FramePosition& pos) override {
    frames[frame] = pos;
  }
  void postMessage(WindowId window, int message) override {
    messages.push_back({window, message});
  }
  void requestQuit() override { ++quitRequests; }
  // Records the text; the notice reports a cancel once `cancelBusy` is set.
  std::unique_ptr<BusyNotice> showBusy(const std::string& what) override;

  // Script.
  std::deque<Answer> answers;
  int quitAfterPumps = -1;         // pumpMessages reports a quit on this call (1-based)
  bool cancelBusy = false;         // a busy notice's Cancel has been pressed

  // Record.
  std::vector<RecordedBox> boxes;
  std::vector<RecordedTone> tones;
  std::vector<Pointer> pointers;
  std::vector<int> helpPanels;
  std::vector<std::string> busyNotices;
  std::map<WindowId, FramePosition> frames;
  std::vector<std::pair<WindowId, int>> messages;
  int alarms = 0;
  int pumps = 0;
  int quitRequests = 0;
};

}  // namespace qx::test
