#include "launch/qt_launch_hooks.h"

#include <QApplication>
#include <QWidget>

#include "launch/program_input_dialog.h"
#include "launch/program_inputs_dialog.h"
#include "platform/qt_desktop.h"

namespace qx {

namespace {

// The owner may have closed while its session ran: post only to a live widget.
void PostSessionEnded(WindowId owner) {
  if (QWidget* widget = QtDesktop::widgetOf(owner))
    QCoreApplication::postEvent(widget, new QEvent(kSessionEndedEvent));
}

}  // namespace

void InstallQtLaunchHooks(QtDesktop& desktop) {
  LaunchHooks& hooks = TheLaunchHooks();
  hooks.postSessionEnded = PostSessionEnded;
  hooks.requestQuit = [] { QtDesktop::requestQuit(); };
  hooks.askProgramInputs = [&desktop](WindowId owner, std::string& text, LaunchFlags& launch) {
    return AskProgramInputs(desktop, owner, text, launch);
  };
  hooks.askProgramInput = [&desktop](WindowId owner, std::string& text) {
    return AskProgramInput(desktop, owner, text);
  };
}

}  // namespace qx
