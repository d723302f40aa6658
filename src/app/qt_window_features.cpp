#include "app/qt_window_features.h"

#include <QApplication>

#include <utility>

#include "config/macro_command.h"
#include "config/program_setup_dialog.h"
#include "frame/frame_state.h"
#include "frame/message_catalogue.h"
#include "grep/grep_window.h"
#include "platform/print_job.h"
#include "platform/qt_desktop.h"

namespace qx {

// The macro starts in the current directory, which the active master window
// keeps, like the commands typed there.
void QtWindowFeatures::runMacro(WindowId owner, int slot, const MacroArguments& arguments) {
  RunMacro(desktop_, TheFrame().settings.macros, slot, owner, arguments);
}

void QtWindowFeatures::programSetup(WindowId owner) {
  FrameState& frame = TheFrame();
  OpenProgramSetup(desktop_, owner, frame.settings, frame.profile);
}

// Masks without a directory are searched in the current directory, which the
// active master window keeps.
void QtWindowFeatures::grep(WindowId) { OpenGrepWindow(desktop_, launch_, std::string()); }

namespace {

// Runs `work` on the window thread, when the windows still run.
template <class Work>
void OnWindowThread(Work work) {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

// Print threads ring the bell and show the print command's errors through the
// window thread, over the window active then.
class QueuedBell : public PrintTones {
 public:
  void tone(int, int) override {
    OnWindowThread([] { QApplication::beep(); });
  }
  void commandFailed(const std::string& path, const std::string& errors) override {
    OnWindowThread([path, errors] {
      QtDesktop desktop;
      Tell(desktop, QtDesktop::idOf(QApplication::activeWindow()), msg::kPrintFailed, path,
           errors);
    });
  }
};

// Never destroyed: a print thread may still be running when the windows end.
PrintTones& TheQueuedBell() {
  static QueuedBell* bell = new QueuedBell;
  return *bell;
}

}  // namespace

PrintStart QtWindowFeatures::printFile(WindowId owner, const std::string& path) {
  FrameState& frame = TheFrame();
  if (!PrinterReady(frame.RunningAsShell)) {
    Tell(desktop_, owner, msg::kPrinterNotReady);
    return PrintStart::PrinterNotReady;
  }
  const PrintSetup setup{frame.settings.printCommand, frame.RunningAsShell};
  if (StartPrintThread(frame.PrintSem, setup, path, TheQueuedBell())) return PrintStart::Started;
  Sound(desktop_, Tone::Busy);
  return PrintStart::NoThread;
}

void QtWindowFeatures::groupManager(WindowId owner) {
  if (!groups_) return WindowFeatures::groupManager(owner);
  groups_->openGroupManager();
}

}  // namespace qx
