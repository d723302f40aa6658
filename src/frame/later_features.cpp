/*
 * Every base method shows the not-available message to `owner`, naming its command, and does
 * nothing else. A macro is named with its slot number, so slot 3 reads "Macro 3".
 */
#include "frame/later_features.h"

#include "frame/message_catalogue.h"

namespace qx {

void ShowNotAvailable(Desktop& desktop, WindowId owner, const std::string& command) {
  Tell(desktop, owner, msg::kNotAvailableYet, command);
}

void LaterFeatures::runMacro(WindowId owner, int slot, const MacroArguments&) {
  ShowNotAvailable(desktop_, owner, "Macro " + std::to_string(slot));
}

PrintStart LaterFeatures::printFile(WindowId owner, const std::string&) {
  ShowNotAvailable(desktop_, owner, "Print");
  // Answering PrinterNotReady makes a command that prints several files stop after this one, so
  // the message is shown once for it.
  return PrintStart::PrinterNotReady;
}

void LaterFeatures::programSetup(WindowId owner) {
  ShowNotAvailable(desktop_, owner, "Prog Setup");
}

void LaterFeatures::groupManager(WindowId owner) {
  ShowNotAvailable(desktop_, owner, "Group Manager");
}

void LaterFeatures::grep(WindowId owner) { ShowNotAvailable(desktop_, owner, "Grep"); }

}  // namespace qx
