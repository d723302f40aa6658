#pragma once
// The one place that quotes outside text for /bin/sh.
#include <string>

namespace qx {

// `text` as one shell word: single quotes, with each ' written as '\''.
std::string ShellQuote(const std::string& text);

}  // namespace qx
