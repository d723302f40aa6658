/*
 * Separates a trailing file mask from the path of a typed text.
 */
#include "master/typed_path.h"

namespace qx {

MaskedPath SplitMaskFromPath(const std::string& text) {
  if (text.find_first_of("*?") == std::string::npos) return {std::nullopt, text};
  const std::size_t slash = text.rfind('/');
  if (slash == std::string::npos) return {text, {}};
  MaskedPath split{std::nullopt, text.substr(0, slash + 1)};
  if (slash + 1 < text.size()) split.mask = text.substr(slash + 1);
  return split;
}

}  // namespace qx
