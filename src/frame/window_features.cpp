/*
 * The base WindowFeatures does none of its commands: each one only shows the not-available message
 * naming the command through ShowNotAvailable. printFile answers PrinterNotReady, so a command
 * printing several files ends after the first.
 */
#include "frame/window_features.h"

#include "frame/message_catalogue.h"

namespace qx {

void ShowNotAvailable(Desktop& desktop, WindowId owner, const std::string& command) {
  Tell(desktop, owner, msg::kNotAvailableYet, command);
}

void WindowFeatures::runMacro(WindowId owner, int slot, const MacroArguments&) {
  ShowNotAvailable(desktop_, owner, "Macro " + std::to_string(slot));
}

PrintStart WindowFeatures::printFile(WindowId owner, const std::string&) {
  ShowNotAvailable(desktop_, owner, "Print");
  return PrintStart::PrinterNotReady;
}

void WindowFeatures::programSetup(WindowId owner) {
  ShowNotAvailable(desktop_, owner, "Prog Setup");
}

void WindowFeatures::groupManager(WindowId owner) {
  ShowNotAvailable(desktop_, owner, "Group Manager");
}

void WindowFeatures::grep(WindowId owner) { ShowNotAvailable(desktop_, owner, "Grep"); }

}  // namespace qx
