#include "filemgr/disk_info.h"

#include <dirent.h>
#include <mntent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <cstring>

#include "filemgr/directory_op.h"
#include "frame/message_catalogue.h"

namespace qx {
namespace {

// The device mounted at `mountPoint` in the mount table; empty when not listed.
std::string MountedDevice(const std::string& mountPoint) {
  std::string device;
  FILE* table = setmntent("/proc/self/mounts", "r");
  if (!table) return device;
  while (const mntent* entry = getmntent(table))
    if (mountPoint == entry->mnt_dir) device = entry->mnt_fsname;  // the last mount wins
  endmntent(table);
  return device;
}

// The label of `device` from /dev/disk/by-label; empty without one.
std::string LabelOf(const std::string& device) {
  const std::string labels = "/dev/disk/by-label";
  DIR* dir = opendir(labels.c_str());
  if (!dir) return {};
  std::string label;
  char* real = realpath(device.c_str(), nullptr);
  while (const dirent* entry = readdir(dir)) {
    char* target = realpath((labels + "/" + entry->d_name).c_str(), nullptr);
    if (real && target && std::strcmp(real, target) == 0) label = entry->d_name;
    std::free(target);
  }
  std::free(real);
  closedir(dir);
  return label;
}

}  // namespace

std::optional<DiskFigures> ReadDiskFigures(const std::string& mountPoint) {
  struct statvfs vfs;
  struct statfs fs;
  if (statvfs(mountPoint.c_str(), &vfs) != 0 || statfs(mountPoint.c_str(), &fs) != 0)
    return std::nullopt;
  DiskFigures figures;
  figures.mountPoint = mountPoint;
  figures.fileSystemId = static_cast<std::uint64_t>(fs.f_type);
  figures.serial = vfs.f_fsid;
  const std::string device = MountedDevice(mountPoint);
  const std::string label = LabelOf(device);
  figures.volume = label.empty() ? device : label;
  figures.bytesPerUnit = vfs.f_frsize;
  figures.units = vfs.f_blocks;
  figures.unitsAvailable = vfs.f_bavail;
  return figures;
}

void ShowDiskInfo(Desktop& desktop, WindowId owner, const OperationRequest& request) {
  const std::string mount =
      request.drive.empty() ? MountPointOf(request.currentDirectory) : request.drive;
  const std::optional<DiskFigures> f = ReadDiskFigures(mount);
  if (!f) return;
  Tell(desktop, owner, msg::kDiskInfo, f->mountPoint, f->fileSystemId, f->serial, f->volume,
       f->bytesPerUnit, 1, f->units, f->unitsAvailable, f->units * f->bytesPerUnit,
       f->unitsAvailable * f->bytesPerUnit);
}

}  // namespace qx
