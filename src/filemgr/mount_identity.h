#pragma once
// Which mounted file system a directory entry lies on, for the walks that
// must stay on one file system (wiping a directory, the directory tree).
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace qx {

// The device alone does not tell a bind mount of the same file system apart,
// the mount id does (0 where the kernel does not report it).
struct MountIdentity {
  dev_t device = 0;
  std::uint64_t mountId = 0;
  bool operator==(const MountIdentity&) const = default;
};

// The identity of `name` in the directory `dirfd` (an empty name: `dirfd`
// itself), without following a symbolic link or triggering an automount;
// `isDirectory` tells whether the entry is a directory. Nothing when it
// cannot be read.
std::optional<MountIdentity> IdentityAt(int dirfd, const char* name, bool& isDirectory);

// The identity of `path`, the last component not followed.
std::optional<MountIdentity> IdentityOf(const std::string& path);

}  // namespace qx
