#pragma once
// A temporary directory removed with its contents at the end of the test, and an
// environment that points HOME, XDG_*, DPATH and the working directory into it so
// that no test touches the user's own files.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qx::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Writes a file (parents created) and returns its full path.
  std::filesystem::path write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

// Sets environment variables for the lifetime of the object and restores them.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void set(const std::string& name, const std::string& value);
  void unset(const std::string& name);

 private:
  void remember(const std::string& name);
  std::map<std::string, std::optional<std::string>> saved_;
};

// A sandbox: a temporary directory that is the working directory and HOME, with
// XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME, XDG_RUNTIME_DIR inside it, and
// DPATH, PATH-less search variables cleared. Restores all of it at the end.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  TempDir dir;
  ScopedEnv env;

 private:
  std::filesystem::path oldCwd_;
};

// The names in a directory, sorted.
std::vector<std::string> SortedNames(const std::filesystem::path& dir);

// Reads a whole file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Every file, link and folder below `dir` by its path relative to it, sorted;
// folders end in "/".
std::vector<std::string> TreeUnder(const std::filesystem::path& dir);

// The ARCHIVER.BB2 shipped with the qx under test (share/qx beside its bin/).
std::filesystem::path ShippedArchiverFile();

}  // namespace qx::test
