#pragma once
// Replacing a whole file so that a crash or a full disk never loses the old one.
#include <string>
#include <string_view>

namespace qx {

// Writes `content` to a temporary file in the directory of `path`, flushes it
// to disk and renames it over `path` in one step. The new file keeps the mode
// of the one it replaces (0666 less the umask when there was none), and its
// owner and group as far as the process may give them. On failure
// the temporary file is removed, `path` is left as it was, and false returned.
bool WriteFileAtomic(const std::string& path, std::string_view content);

}  // namespace qx
