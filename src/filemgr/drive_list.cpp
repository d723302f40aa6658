/*
 * Builds the drive list from mount table lines: each line is kept when its type or device marks
 * storage, its mount point is decoded and repeats are dropped. StorageMountPoints takes any stream
 * in the /proc/self/mounts format. DriveList puts "/" and the home directory first, then adds the
 * mounts read from /proc/self/mounts that are not listed yet.
 */
#include "filemgr/drive_list.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace qx {

namespace {

// File system types with a device behind them that is not storage.
const std::set<std::string>& PseudoTypes() {
  static const std::set<std::string> types = {"squashfs", "autofs", "overlay", "tmpfs",
                                              "devtmpfs", "ramfs", "efivarfs", "fusectl"};
  return types;
}

const std::set<std::string>& NetworkTypes() {
  static const std::set<std::string> types = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p",
                                              "afs", "ceph", "glusterfs"};
  return types;
}

// Mount points write a blank, tab, newline and "\" as octal escapes.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // Only a backslash followed by exactly three octal digits is decoded: i + 3 must still be
    // inside the field, and the first non-octal character (or npos) must lie past i + 3. So
    // "/mnt/my\040disk" becomes "/mnt/my disk", while a lone backslash is copied as it stands.
    const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                       field.find_first_not_of("01234567", i + 1) >= i + 4;
    if (octal) {
      out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

bool HoldsStorage(const std::string& device, const std::string& type) {
  // The order matters: a pseudo type is refused even with a /dev/ device, network and FUSE types
  // are kept without one, and any other type counts only with a device under /dev/.
  if (PseudoTypes().count(type)) return false;
  if (NetworkTypes().count(type) || type.rfind("fuse.", 0) == 0) return true;
  return device.rfind("/dev/", 0) == 0;
}

}  // namespace

std::vector<std::string> StorageMountPoints(std::istream& mounts) {
  std::vector<std::string> points;
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    // A line with fewer than three fields is skipped.
    if (!(fields >> device >> point >> type)) continue;
    if (!HoldsStorage(device, type)) continue;
    point = Unescaped(point);
    // A mount point listed twice, as with stacked mounts, is kept once, at its first place.
    if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
  }
  return points;
}

std::vector<std::string> DriveList(const std::string& home) {
  std::vector<std::string> drives = {"/"};
  // An empty home, or a home that is "/", adds nothing.
  if (!home.empty() && home != "/") drives.push_back(home);
  std::ifstream mounts("/proc/self/mounts");
  for (std::string& point : StorageMountPoints(mounts))
    if (std::find(drives.begin(), drives.end(), point) == drives.end())
      drives.push_back(std::move(point));
  return drives;
}

}  // namespace qx
