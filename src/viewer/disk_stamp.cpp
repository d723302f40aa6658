/*
 * Reads a file's device, inode, size and write time with stat, and names its autosave beside it.
 */
#include "viewer/disk_stamp.h"

#include <sys/stat.h>

namespace qx {

std::optional<DiskStamp> ReadDiskStamp(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  // Seconds and nanoseconds fold into one count: 2 s and 5 ns give 2000000005.
  return DiskStamp{st.st_dev, st.st_ino, st.st_size,
                   std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string AutosavePath(const std::string& path) { return path + ".autosave"; }

}  // namespace qx
