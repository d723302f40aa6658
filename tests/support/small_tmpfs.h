#pragma once
// A small tmpfs mounted for a test: a full disk, or a second file system.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace qx::test {

// A small tmpfs on `dir` (made) while the object lives: a full disk or another
// file system for a test. Not mounted where the system refuses; `why` says so.
class SmallTmpfs {
 public:
  SmallTmpfs(const std::filesystem::path& dir, const char* size) : dir_(dir) {
    std::filesystem::create_directories(dir);
    const std::string options = std::string("size=") + size + ",mode=0777";
    mounted_ = mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  ~SmallTmpfs() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  bool mounted() const { return mounted_; }
  std::string why;

 private:
  std::filesystem::path dir_;
  bool mounted_ = false;
};

}  // namespace qx::test
