#include "config/entry_limit.h"

#include "frame/messages.h"

namespace qx {

bool EntryFits(Desktop& desktop, WindowId owner, const std::string& name, const std::string& text,
               std::size_t limit) {
  if (text.size() <= limit) return true;
  ShowMessage(desktop, {Buttons::Enter, Icon::Warning}, owner,
              "The entry for %s is too long: it holds %zu bytes, and at most %zu fit.",
              name.c_str(), text.size(), limit);
  return false;
}

}  // namespace qx
