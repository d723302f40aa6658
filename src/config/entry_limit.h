#pragma once
// The entries of the configuration dialogs as "Okay" takes them: trimmed, and
// within their byte limit. A text that does not fit is refused, never cut: a
// cut command line would start another program.
#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "platform/desktop.h"

namespace qx {

// Trims each text of blanks and tabs at both ends. True when every one has
// at most `limit` bytes; otherwise says so for the first that has more, named
// by `nameOf(its index)` (Enter, warning), and returns false.
bool TrimEntries(Desktop& desktop, WindowId owner, std::span<std::string> texts, std::size_t limit,
                 const std::function<std::string(std::size_t)>& nameOf);

}  // namespace qx
