/*
 * Splits the typed Filename text into the prefixes the file list is searched for.
 */
#include "master/type_ahead.h"

namespace qx {

std::vector<std::string> TypeAheadPrefixes(const std::string& text) {
  if (text.empty()) return {};
  const std::size_t slash = text.rfind('/');
  if (slash == std::string::npos) return {text};
  std::vector<std::string> prefixes;
  // A slash at the very start, as in "/etc", yields only "etc"; "src/ma" yields "src", then "ma".
  if (slash > 0) prefixes.push_back(text.substr(0, slash));
  prefixes.push_back(text.substr(slash + 1));
  return prefixes;
}

}  // namespace qx
