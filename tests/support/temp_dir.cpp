/*
 * Builds the sandbox the tests run in: a fresh directory under the system temp path, an
 * environment record that keeps each variable's value from before its first change, and helpers
 * that read directories and files back sorted. On a Sandbox's end its destructor body first
 * returns to the old working directory, then its env member restores the variables, and last its
 * dir member deletes the tree, so the process no longer stands in the directory being removed.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qx::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "qxtest.XXXXXX").string();
  // mkdtemp replaces the six X's in place, so afterwards pattern holds the made directory's name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Make read-only leftovers removable first.
  for (auto it = fs::recursive_directory_iterator(path_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Only real directories get owner rights added, so that remove_all can delete their entries;
    // links are not followed, and files need no write right to be unlinked.
    if (it->is_directory(ec) && !it->is_symlink(ec))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

fs::path TempDir::write(const std::string& relative, const std::string& content) const {
  fs::path p = path_ / relative;
  fs::create_directories(p.parent_path());
  // This overwrites an existing file. The stream closes at the end of the statement, so the
  // content is on disk when the path is returned.
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

void ScopedEnv::remember(const std::string& name) {
  // Only the first change of a name saves its value, so a set followed by an unset still restores
  // the value from before either.
  if (saved_.count(name)) return;
  const char* v = std::getenv(name.c_str());
  saved_[name] = v ? std::optional<std::string>(v) : std::nullopt;
}

void ScopedEnv::set(const std::string& name, const std::string& value) {
  remember(name);
  setenv(name.c_str(), value.c_str(), 1);
}

void ScopedEnv::unset(const std::string& name) {
  remember(name);
  unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
  for (auto& [name, value] : saved_) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
}

Sandbox::Sandbox() : oldCwd_(fs::current_path()) {
  for (const char* sub : {"home", "config", "cache", "data", "runtime"})
    fs::create_directories(dir.path() / sub);
  // Replacing the mode leaves the runtime directory at 0700.
  fs::permissions(dir.path() / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  env.set("HOME", (dir.path() / "home").string());
  env.set("XDG_CONFIG_HOME", (dir.path() / "config").string());
  env.set("XDG_CACHE_HOME", (dir.path() / "cache").string());
  env.set("XDG_DATA_HOME", (dir.path() / "data").string());
  env.set("XDG_STATE_HOME", (dir.path() / "state").string());
  env.set("XDG_DATA_DIRS", (dir.path() / "data").string());
  env.set("XDG_RUNTIME_DIR", (dir.path() / "runtime").string());
  env.unset("DPATH");
  // The scripts the shipped archiver entries call, as qx names them at start.
  env.set("QX_SHARE", fs::absolute(ShippedArchiverFile().parent_path()).string());
  env.unset("XPATH");
  // The tests' displays are X servers of their own, whatever session runs them.
  env.unset("WAYLAND_DISPLAY");
  env.unset("XDG_SESSION_TYPE");
  fs::current_path(dir.path());
}

Sandbox::~Sandbox() {
  std::error_code ec;
  fs::current_path(oldCwd_, ec);
}

std::vector<std::string> SortedNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> TreeUnder(const fs::path& dir) {
  std::vector<std::string> tree;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    std::string name = e.path().lexically_relative(dir).string();  // a link by its own name
    if (e.is_directory() && !e.is_symlink()) name += '/';
    tree.push_back(name);
  }
  std::sort(tree.begin(), tree.end());
  return tree;
}

fs::path ShippedArchiverFile() {
  const char* program = std::getenv("QX_BINARY");
  return fs::path(program ? program : "qx").parent_path() / "../share/qx/ARCHIVER.BB2";
}

}  // namespace qx::test
