#pragma once
// What tells that another writer changed a file since the viewer read or
// saved it, without reading it: the file itself (device and inode), its size
// and its last write. Appending, rewriting and replacing all change one.
#include <cstdint>
#include <optional>
#include <string>

namespace qx {

struct DiskStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const DiskStamp&) const = default;
};

// The stamp of the file `path` (links followed); nothing when it is missing.
std::optional<DiskStamp> ReadDiskStamp(const std::string& path);

// Where an autosave goes when the file changed on disk: beside it, so that
// neither the other writer's text nor the user's is lost.
std::string AutosavePath(const std::string& path);

}  // namespace qx
