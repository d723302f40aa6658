#include "config/entry_limit.h"

#include "frame/messages.h"
#include "frame/text_helpers.h"

namespace qx {

bool TrimEntries(Desktop& desktop, WindowId owner, std::span<std::string> texts, std::size_t limit,
                 const std::function<std::string(std::size_t)>& nameOf) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string& text = texts[i];
    TrimLeft(kBlanks, TrimRight(kBlanks, text));
    if (text.size() <= limit) continue;
    ShowMessage(desktop, {Buttons::Enter, Icon::Warning}, owner,
                "The entry for %s is too long: it holds %zu bytes, and at most %zu fit.",
                nameOf(i).c_str(), text.size(), limit);
    return false;
  }
  return true;
}

}  // namespace qx
