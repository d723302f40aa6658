/*
 * Trims each text in turn and stops at the first one over `limit` bytes, naming it to the user
 * through nameOf; texts after that one are not touched.
 */
#include "config/entry_limit.h"

#include "frame/message_catalogue.h"
#include "frame/text_helpers.h"

namespace qx {

bool TrimEntries(Desktop& desktop, WindowId owner, std::span<std::string> texts, std::size_t limit,
                 const std::function<std::string(std::size_t)>& nameOf) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::string& text = texts[i];
    TrimLeft(kBlanks, TrimRight(kBlanks, text));
    if (text.size() <= limit) continue;
    Tell(desktop, owner, msg::kEntryTooLong, nameOf(i), text.size(), limit);
    return false;
  }
  return true;
}

}  // namespace qx
