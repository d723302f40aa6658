#pragma once
// Root reads and writes every file whatever its mode or directory; a test of
// what an ordinary user meets takes on an ordinary user's rights for a while.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace qx::test {

inline constexpr uid_t kOrdinaryId = 65534;  // "nobody"

class OrdinaryUser {
 public:
  // `dir` is opened to everyone, so that the user reaches the files in it.
  explicit OrdinaryUser(const std::filesystem::path& dir) : wasRoot_(geteuid() == 0) {
    if (!wasRoot_) return;
    chmod(dir.c_str(), 0777);
    if (setegid(kOrdinaryId) != 0 || seteuid(kOrdinaryId) != 0) restore();
  }
  ~OrdinaryUser() { restore(); }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  // False when the rights could not be given up: root's tests would pass for
  // the wrong reason.
  bool ordinary() const { return geteuid() != 0; }

 private:
  void restore() {
    if (!wasRoot_) return;
    static_cast<void>(seteuid(0) == 0 && setegid(0) == 0);
  }
  bool wasRoot_;
};

}  // namespace qx::test
