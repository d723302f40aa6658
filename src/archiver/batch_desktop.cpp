#include "archiver/batch_desktop.h"

#include <cstdio>

#include "resources/string_table.h"

namespace qx {

Answer BatchDesktop::messageBox(WindowId, const std::string& text, Buttons buttons, Icon) {
  std::string shown = "qx: " + text;
  for (char& c : shown)
    if (c == '\r') c = '\n';
  std::fprintf(stderr, "%s\n", shown.c_str());
  switch (buttons) {
    case Buttons::YesNo:
      return Answer::No;
    case Buttons::Enter:
      return Answer::Enter;
    default:
      return Answer::Cancel;
  }
}

std::optional<std::string> BatchDesktop::loadString(int id) { return StringTableText(id); }

}  // namespace qx
