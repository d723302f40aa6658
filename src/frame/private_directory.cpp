/*
 * Keeps directories private to this user and empties them without following links. Names are
 * opened with O_NOFOLLOW and O_DIRECTORY and checked with fstat on the open descriptor. Everything
 * below is reached relative to that descriptor with fstatat, openat and unlinkat, depth first, and
 * each directory's entries are read in full before any is removed.
 */
#include "frame/private_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/file_descriptor.h"

namespace qx {

namespace {

bool IsPrivate(const struct stat& st) {
  // Private means a real directory owned by the effective user with no group or other permission
  // bits: 0700 passes, 0755 fails.
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens `path` as a private directory; none when it is anything else.
UniqueFd OpenPrivate(const std::string& path) {
  UniqueFd fd(open(path.c_str(), kDirectoryFlags));
  struct stat st;
  if (fd.valid() && fstat(fd.get(), &st) == 0 && IsPrivate(st)) return fd;
  return UniqueFd();
}

struct Entry {
  std::string name;
  bool directory;
};

// The entries of the open directory `fd`, read before anything is removed.
std::vector<Entry> EntriesOf(int fd) {
  std::vector<Entry> entries;
  // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
  // handed over and the caller's fd stays open for fstatat and unlinkat.
  int copy = dup(fd);
  DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
  if (!dir) {
    if (copy >= 0) close(copy);
    return entries;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // AT_SYMLINK_NOFOLLOW makes a link to a directory count as a non-directory, so it is unlinked
    // rather than entered; an entry that cannot be stat'ed is skipped.
    if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      entries.push_back({name, S_ISDIR(st.st_mode)});
  }
  closedir(dir);
  return entries;
}

void EmptyAt(int fd) {
  for (const Entry& entry : EntriesOf(fd)) {
    if (!entry.directory) {
      unlinkat(fd, entry.name.c_str(), 0);
      continue;
    }
    // O_NOFOLLOW: a directory swapped for a link meanwhile is not entered.
    UniqueFd sub(openat(fd, entry.name.c_str(), kDirectoryFlags));
    if (!sub.valid()) continue;
    EmptyAt(sub.get());
    unlinkat(fd, entry.name.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace

bool EnsurePrivateDirectory(const std::string& path) {
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  if (MakePrivateDirectory(path) == MadeDirectory::Failed) return false;
  UniqueFd fd(open(path.c_str(), kDirectoryFlags));
  struct stat st;
  // Checked on the opened descriptor, so the fchmod below acts on the very directory that passed
  // these checks, not on whatever the name leads to later.
  if (!fd.valid() || fstat(fd.get(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != geteuid() || (st.st_mode & 022) != 0)
    return false;
  return IsPrivate(st) || fchmod(fd.get(), 0700) == 0;
}

std::string MakeFreshPrivateDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute runtime directory that passes IsPrivateDirectory is used; mkdtemp replaces
  // the trailing XXXXXX and creates the directory with mode 0700.
  const bool useRuntime = runtime && *runtime == '/' && IsPrivateDirectory(runtime);
  const std::string base = useRuntime ? runtime : "/tmp";
  std::string name = base + "/qx-" + std::to_string(geteuid()) + ".XXXXXX";
  return mkdtemp(name.data()) ? name : std::string();
}

bool IsPrivateDirectory(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && IsPrivate(st);
}

MadeDirectory MakePrivateDirectory(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) return MadeDirectory::Made;
  return errno == EEXIST ? MadeDirectory::Existed : MadeDirectory::Failed;
}

void DeleteFilesIn(const std::string& path) {
  UniqueFd fd = OpenPrivate(path);
  if (!fd.valid()) return;
  for (const Entry& entry : EntriesOf(fd.get()))
    if (!entry.directory) unlinkat(fd.get(), entry.name.c_str(), 0);
}

void EmptyDirectoryTree(const std::string& path) {
  UniqueFd fd = OpenPrivate(path);
  if (fd.valid()) EmptyAt(fd.get());
}

bool RemoveDirectoryTree(const std::string& path) {
  struct stat st;
  // A missing path counts as removed; a link in its place fails OpenPrivate, so nothing below it
  // is touched, and rmdir then fails on the link.
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  EmptyDirectoryTree(path);
  return rmdir(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace qx
