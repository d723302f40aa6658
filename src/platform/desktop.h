#pragma once
// The one door to the desktop for the logic half: message boxes, tones, pointers,
// the message pump, help panels and frame positions. The Qt
// half implements it for real; tests use a scripted double.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qx {

// An opaque window reference; 0 stands for the desktop itself.
using WindowId = std::uintptr_t;
inline constexpr WindowId kDesktopWindow = 0;

// SkipAbort: Skip, Skip all and Abort, for a failure in a run of files;
// RetrySkipAbort adds Retry where trying again can help.
// OverwriteReload: Overwrite, Reload and Cancel, for a file changed on disk.
enum class Buttons {
  Ok, OkCancel, YesNo, YesNoCancel, Cancel, Enter, SkipAbort, RetrySkipAbort, OverwriteReload
};
enum class Icon { None, Warning, Information, Error };
enum class Answer {
  Ok, Cancel, Yes, No, Enter, Error, Retry, Skip, SkipAll, Abort, Overwrite, Reload
};

enum class Pointer { Arrow, Wait, Busy };

// A frame's place and size (of its normal frame when minimised or
// maximised) and its state.
struct FramePosition {
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool minimized = false, maximized = false;

  bool operator==(const FramePosition&) const = default;
};

// Shown while a command runs longer than a moment: the busy state with a
// Cancel button, for as long as the notice lives.
class BusyNotice {
 public:
  virtual ~BusyNotice() = default;
  // True once the user has asked to cancel.
  virtual bool cancelled() = 0;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // A box titled "QX", movable; "\n" in the text is a line break. After it
  // closes an owner other than the desktop is made the active window again.
  virtual Answer messageBox(WindowId owner, const std::string& text,
                            Buttons buttons, Icon icon) = 0;

  virtual void errorAlarm() = 0;
  virtual void tone(int hz, int ms) = 0;

  virtual void setPointer(Pointer pointer) = 0;

  // Dispatches pending window messages until none is left. Returns true when a
  // quit request was met; it is taken out of the queue and left to the caller.
  virtual bool pumpMessages() = 0;

  // Shows a help panel by number; ignored while no help instance exists.
  virtual void showHelp(int panel) = 0;

  virtual std::optional<FramePosition> framePosition(WindowId frame) = 0;
  virtual void setFramePosition(WindowId frame, const FramePosition& pos) = 0;

  // Posts internal message `message` (a UM_* number) to a window; nothing
  // happens once the window is gone.
  virtual void postMessage(WindowId window, int message) = 0;
  // Asks the application to quit: the request a pump reports to its caller,
  // posted again by a caller that met it and cannot end the program itself.
  virtual void requestQuit() = 0;

  // Shows that `what` is still running, with a Cancel button; nothing where
  // nobody could press it.
  virtual std::unique_ptr<BusyNotice> showBusy(const std::string& what) {
    (void)what;
    return nullptr;
  }
};

// Shows `pointer` while it lives; the arrow comes back on every way out of
// its scope.
class PointerGuard {
 public:
  PointerGuard(Desktop& desktop, Pointer pointer) : desktop_(desktop) {
    desktop_.setPointer(pointer);
  }
  ~PointerGuard() { desktop_.setPointer(Pointer::Arrow); }
  PointerGuard(const PointerGuard&) = delete;
  PointerGuard& operator=(const PointerGuard&) = delete;

 private:
  Desktop& desktop_;
};

}  // namespace qx
