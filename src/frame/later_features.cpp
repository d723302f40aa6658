#include "frame/later_features.h"

#include "frame/messages.h"

namespace qx {

void ShowNotAvailable(Desktop& desktop, WindowId owner, const std::string& command) {
  ShowMessage(desktop, {Buttons::Enter, Icon::Information}, owner,
              "\"%s\" is not available in this version of QX yet.", command.c_str());
}

void LaterFeatures::runMacro(WindowId owner, int slot, const MacroArguments&) {
  ShowNotAvailable(desktop_, owner, "Macro " + std::to_string(slot));
}

void LaterFeatures::printFile(WindowId owner, const std::string&) {
  ShowNotAvailable(desktop_, owner, "Print");
}

void LaterFeatures::convertArchive(WindowId owner, const std::string&, const std::string&) {
  ShowNotAvailable(desktop_, owner, "Convert");
}

void LaterFeatures::programSetup(WindowId owner) {
  ShowNotAvailable(desktop_, owner, "Prog Setup");
}

void LaterFeatures::chooseDirectory(WindowId owner, const std::string& command, std::string&) {
  ShowNotAvailable(desktop_, owner, command);
}

void LaterFeatures::buildArchive(WindowId owner, const std::string&) {
  ShowNotAvailable(desktop_, owner, "Build Archive");
}

void LaterFeatures::groupManager(WindowId owner) {
  ShowNotAvailable(desktop_, owner, "Group Manager");
}

void LaterFeatures::grep(WindowId owner) { ShowNotAvailable(desktop_, owner, "Grep"); }

bool LaterFeatures::createObjectFolder(WindowId owner, const std::string&) {
  ShowNotAvailable(desktop_, owner, "Create Objects");
  return false;
}

void LaterFeatures::createObject(WindowId owner, const std::string&, bool, const std::string&) {
  ShowNotAvailable(desktop_, owner, "Create Objects");
}

void LaterFeatures::setDesktopBackground(WindowId owner, const std::string&) {
  ShowNotAvailable(desktop_, owner, "Desktop");
}

}  // namespace qx
