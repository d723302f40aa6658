#include "viewer/viewer_record.h"

#include "frame/utf8_text.h"

namespace qx {

std::string ViewerTitle(const std::string& name) {
  constexpr std::size_t kShown = 44;
  if (name.empty()) return "QX:  <Untitled>";
  // Count characters, not bytes: a UTF-8 character is never cut in two.
  return "QX:  " + std::string(LastCharacters(name, kShown));
}

}  // namespace qx
