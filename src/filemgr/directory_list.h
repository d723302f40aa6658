#pragma once
// The directory list of a master window: the subdirectories of the current
// directory, and the drive list: the mounted file systems that hold storage.
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace qx {

// The subdirectories of `directory` (links to directories count), sorted:
// ".." everywhere but at the root, "." never, dot directories only with
// `hidden`. Nothing when the directory cannot be read.
std::optional<std::vector<std::string>> ListSubdirectories(const std::string& directory,
                                                           bool hidden, bool descending);

// The mount points in `mounts` (the format of /proc/self/mounts) of file
// systems on a device or across the network, in the file's order, without
// repeats; pseudo file systems (proc, sysfs, cgroup, devpts, tmpfs, ...) and
// read-only images of packages (squashfs) are left out.
std::vector<std::string> StorageMountPoints(std::istream& mounts);

// The drive list: "/" and the home directory first, then the storage mounts
// of this process (the home directory and "/" not repeated).
std::vector<std::string> DriveList(const std::string& home);

}  // namespace qx
