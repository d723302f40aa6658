#pragma once
// The tree cache of a mount (TreeCacheFile): a line naming the file system
// it was read from, then the tree lines below the root line, one a line, so
// that a big file system is not walked at every opening of the tree.
// Directory changes that QX makes delete it (DeleteTreeCacheOf).
#include <optional>
#include <string>
#include <vector>

namespace qx {

// The cached tree lines of the file system mounted at `mountPoint`; nothing
// when no cache is kept for it, or the one kept was read from another file
// system mounted there before.
std::optional<std::vector<std::string>> ReadTreeCache(const std::string& mountPoint);

// Replaces the cache of `mountPoint` whole with `lines`. False when it could
// not be written, or when a line holds a line break (a directory name with
// one would read back as two lines), in which case no cache is kept.
bool WriteTreeCache(const std::string& mountPoint, const std::vector<std::string>& lines);

}  // namespace qx
