/*
 * Reads an entry's device and mount id with a single statx call that neither follows a symbolic
 * link nor triggers an automount.
 */
#include "filemgr/mount_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace qx {

std::optional<MountIdentity> IdentityAt(int dirfd, const char* name, bool& isDirectory) {
  struct statx st;
  // An empty name adds AT_EMPTY_PATH so the call reports dirfd itself.
  const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
  if (statx(dirfd, name, flags, STATX_TYPE | STATX_MNT_ID, &st) != 0) return std::nullopt;
  isDirectory = S_ISDIR(st.stx_mode);
  MountIdentity id;
  id.device = makedev(st.stx_dev_major, st.stx_dev_minor);
  // mountId stays 0 when the kernel leaves STATX_MNT_ID out of the returned mask.
  if (st.stx_mask & STATX_MNT_ID) id.mountId = st.stx_mnt_id;
  return id;
}

std::optional<MountIdentity> IdentityOf(const std::string& path) {
  bool isDirectory = false;
  return IdentityAt(AT_FDCWD, path.c_str(), isDirectory);
}

}  // namespace qx
