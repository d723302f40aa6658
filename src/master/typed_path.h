#pragma once
// A typed path that may end in a mask: "src/*.c" goes to "src/" and lists
// "*.c"; "*.txt;*.doc" is a mask alone.
#include <optional>
#include <string>

namespace qx {

struct MaskedPath {
  std::optional<std::string> mask;  // the new file mask, when the text carries one
  std::string path;                 // what is left to go to; empty for nothing
};

// Text with "*" or "?" carries a mask: the part after the last "/", the path
// keeping that "/"; without a "/" the whole text is the mask. Other text is a
// path alone.
MaskedPath SplitMaskFromPath(const std::string& text);

}  // namespace qx
