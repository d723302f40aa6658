#pragma once
// Deletion of files by name and by wildcard pattern.
#include <string>

namespace qx {

// Longest name or pattern the deletions accept; a longer one is refused, not cut.
inline constexpr std::size_t kMaxDeletePath = 1024;

// Deletes every regular file and symbolic link (the link itself) in the
// directory of `pattern` whose name fits its last component (see MatchMask).
// Directories and hidden entries (".name") are left; an entry that cannot be
// deleted is passed over. 0, or -1 when `pattern` is empty or too long.
int DeleteMatching(const std::string& pattern);

// Deletes the file `name`: 0, or the errno of the failure.
int DeleteFormatted(const std::string& name);

}  // namespace qx
