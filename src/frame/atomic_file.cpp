#include "frame/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/write_all.h"

namespace qx {

namespace {

// The process's umask, read without changing it: umask(2) reads only by
// setting, which races with other threads creating files. Kernels before 4.7
// lack the line and leave that as the only way.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}

// Gives the new file the mode of the one it replaces, and its owner and group
// as far as we may: both when privileged, else the group when we belong to
// it. The mode comes last, as a change of owner clears the set-id bits.
bool TakeOverAttributes(int fd, const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return fchmod(fd, 0666 & ~CurrentUmask()) == 0;
  static_cast<void>(fchown(fd, st.st_uid, st.st_gid) == 0 || fchown(fd, -1, st.st_gid) == 0);
  return fchmod(fd, st.st_mode & 07777) == 0;
}

// Makes the rename itself durable; a failure here does not undo the save.
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view content) {
  const std::filesystem::path target(path);
  const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  std::string temp = dir + "/." + target.filename().string() + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = TakeOverAttributes(fd, path) && WriteAll(fd, content) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
}

}  // namespace qx
