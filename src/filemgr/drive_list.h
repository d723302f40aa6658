#pragma once
// The drive list of a master window: the mounted file systems that hold
// storage, by their mount points.
#include <istream>
#include <string>
#include <vector>

namespace qx {

// The mount points in `mounts` (the format of /proc/self/mounts) of file
// systems on a device or across the network, in the file's order, without
// repeats; pseudo file systems (proc, sysfs, cgroup, devpts, tmpfs, ...) and
// read-only images of packages (squashfs) are left out.
std::vector<std::string> StorageMountPoints(std::istream& mounts);

// The drive list: "/" and the home directory first, then the storage mounts
// of this process (the home directory and "/" not repeated).
std::vector<std::string> DriveList(const std::string& home);

}  // namespace qx
