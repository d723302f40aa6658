#include "frame/later_features.h"

#include "frame/messages.h"

namespace qx {

LaterFeatures& TheLaterFeatures() {
  static LaterFeatures features;
  return features;
}

void ShowNotAvailable(Desktop& desktop, WindowId owner, const std::string& command) {
  ShowMessage(desktop, {Buttons::Enter, Icon::Information}, owner,
              "\"%s\" is not available in this version of QX yet.", command.c_str());
}

void RunMacro(Desktop& desktop, WindowId owner, int slot, const MacroArguments& arguments) {
  if (TheLaterFeatures().runMacro)
    TheLaterFeatures().runMacro(owner, slot, arguments);
  else
    ShowNotAvailable(desktop, owner, "Macro " + std::to_string(slot));
}

}  // namespace qx
