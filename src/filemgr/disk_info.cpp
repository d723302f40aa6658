#include "filemgr/disk_info.h"

#include <dirent.h>
#include <mntent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "filemgr/directory_op.h"
#include "frame/message_catalogue.h"

namespace qx {
namespace {

struct MountEntry {
  std::string device, type;
};

// The device and type mounted at `mountPoint` in the mount table; empty when not listed.
MountEntry MountedAt(const std::string& mountPoint) {
  MountEntry mounted;
  FILE* table = setmntent("/proc/self/mounts", "r");
  if (!table) return mounted;
  while (const mntent* entry = getmntent(table))
    if (mountPoint == entry->mnt_dir) mounted = {entry->mnt_fsname, entry->mnt_type};  // last wins
  endmntent(table);
  return mounted;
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

// The units in use: all but the free ones, root's reserve among them.
std::uint64_t UsedUnits(const DiskFigures& figures) {
  return figures.units - std::min(figures.unitsFree, figures.units);
}

}  // namespace

std::optional<DiskFigures> ReadDiskFigures(const std::string& mountPoint) {
  struct statvfs vfs;
  struct statfs fs;
  if (statvfs(mountPoint.c_str(), &vfs) != 0 || statfs(mountPoint.c_str(), &fs) != 0)
    return std::nullopt;
  DiskFigures figures;
  figures.mountPoint = mountPoint;
  const MountEntry mounted = MountedAt(mountPoint);
  // A path that is no mount point of its own still has a type: the magic number of statfs.
  char magic[24];
  std::snprintf(magic, sizeof magic, "0x%lx", static_cast<unsigned long>(fs.f_type));
  figures.type = mounted.type.empty() ? magic : mounted.type;
  const std::string label = LabelOf(mounted.device);
  figures.volume = label.empty() ? mounted.device : label;
  figures.bytesPerUnit = vfs.f_frsize;
  figures.units = vfs.f_blocks;
  figures.unitsFree = vfs.f_bfree;
  figures.unitsAvailable = vfs.f_bavail;
  return figures;
}

std::string InGiB(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0));
  return text;
}

std::uint64_t PercentUsed(const DiskFigures& figures) {
  const std::uint64_t used = UsedUnits(figures);
  const std::uint64_t usable = used + figures.unitsAvailable;
  return usable == 0 ? 0 : (used * 100 + usable - 1) / usable;
}

void ShowDiskInfo(Desktop& desktop, WindowId owner, const OperationRequest& request) {
  const std::string mount =
      request.drive.empty() ? MountPointOf(request.currentDirectory) : request.drive;
  const std::optional<DiskFigures> f = ReadDiskFigures(mount);
  if (!f) return;
  Tell(desktop, owner, msg::kDiskInfo, f->mountPoint, f->type, f->volume,
       InGiB(f->units * f->bytesPerUnit), InGiB(UsedUnits(*f) * f->bytesPerUnit), PercentUsed(*f),
       InGiB(f->unitsAvailable * f->bytesPerUnit));
}

}  // namespace qx
