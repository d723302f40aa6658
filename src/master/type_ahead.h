#pragma once
// Typing into the Filename field scrolls the file list to the first file that
// begins with what was typed.
#include <string>
#include <vector>

namespace qx {

// The prefixes to look for, in turn: with a "/" in the text, the part before
// the last one (when not empty), then the name after it; else the whole text.
// Nothing for empty text.
std::vector<std::string> TypeAheadPrefixes(const std::string& text);

}  // namespace qx
