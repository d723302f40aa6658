/*
 * Implements the ScriptedDesktop calls that do more than append to a record: boxes answered from
 * the queue, a quit on a counted pump, busy notices reading the cancel flag, and stored frame
 * positions.
 */
#include "support/scripted_desktop.h"


namespace qx::test {

Answer ScriptedDesktop::messageBox(WindowId owner, const std::string& text, Buttons buttons,
                                   Icon icon) {
  boxes.push_back({owner, text, buttons, icon});
  if (answers.empty()) return Answer::Error;
  Answer a = answers.front();
  answers.pop_front();
  return a;
}

bool ScriptedDesktop::pumpMessages() {
  ++pumps;
  // The test is equality, not >=, so a quit is reported on exactly one call; with the default -1
  // it never is.
  return pumps == quitAfterPumps;
}

std::unique_ptr<BusyNotice> ScriptedDesktop::showBusy(const std::string& what) {
  struct Notice : BusyNotice {
    explicit Notice(const bool& cancel) : cancel(cancel) {}
    bool cancelled() override { return cancel; }
    const bool& cancel;
  };
  busyNotices.push_back(what);
  return std::make_unique<Notice>(cancelBusy);
}

std::optional<FramePosition> ScriptedDesktop::framePosition(WindowId frame) {
  auto it = frames.find(frame);
  if (it == frames.end()) return std::nullopt;
  return it->second;
}

}  // namespace qx::test
