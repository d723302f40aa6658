#include "viewer/viewer_record.h"

namespace qx {

std::string ViewerTitle(const std::string& name) {
  constexpr std::size_t kShown = 44;
  if (name.empty()) return "QX:  <Untitled>";
  return "QX:  " + (name.size() > kShown ? name.substr(name.size() - kShown) : name);
}

}  // namespace qx
