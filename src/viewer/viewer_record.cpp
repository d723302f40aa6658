#include "viewer/viewer_record.h"

namespace qx {

std::string ViewerTitle(const std::string& name) {
  constexpr std::size_t kShown = 44;
  if (name.empty()) return "QX:  <Untitled>";
  // Count characters, not bytes: a UTF-8 character is never cut in two.
  std::size_t start = name.size(), shown = 0;
  while (start > 0 && shown < kShown) {
    --start;
    if ((static_cast<unsigned char>(name[start]) & 0xC0) != 0x80) ++shown;
  }
  return "QX:  " + name.substr(start);
}

}  // namespace qx
