#include "filemgr/trash.h"

#include <fcntl.h>
#include <ftw.h>
#include <linux/limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <set>
#include <utility>

#include "filemgr/directory_op.h"
#include "filemgr/trash_directory.h"
#include "filemgr/trash_info.h"
#include "frame/atomic_file.h"
#include "platform/file_descriptor.h"
#include "platform/write_all.h"

namespace qx {
namespace {

constexpr std::string_view kInfoSuffix = ".trashinfo";
constexpr int kMaxNameTries = 10000;

// `path` with its directory's links resolved, so that the trash records
// where the entry really lies (the entry itself, a link maybe, stays).
std::string RealLocation(const std::string& path) {
  const std::string parent = CanonicalPath(ParentDirectory(path));
  return (parent == "/" ? "" : parent) + "/" + LastName(path);
}

bool Inside(const std::string& path, const std::string& directory) {
  return path.size() > directory.size() && path.starts_with(directory) &&
         path[directory.size()] == '/';
}

// The Path a .trashinfo holds: relative below a top directory, else absolute.
std::string RecordedPath(const std::string& original, const std::string& top) {
  if (top.empty()) return original;
  if (top == "/") return original.substr(1);
  return Inside(original, top) ? original.substr(top.size() + 1) : original;
}

// The name in "files" of the `attempt`th try: the entry's own name, then
// "NAME.2", "NAME.3"..., cut so that NAME.trashinfo fits the file system's
// limit, and not inside a UTF-8 character.
std::string TrashName(const std::string& base, int attempt) {
  const std::string suffix = attempt == 1 ? "" : "." + std::to_string(attempt);
  std::size_t room = NAME_MAX - kInfoSuffix.size() - suffix.size();
  // A UTF-8 character is at most 4 bytes: a longer run of continuation bytes
  // is no UTF-8, and is cut where it must.
  const std::size_t limit = room;
  if (base.size() > room)
    while (limit - room < 3 && (static_cast<unsigned char>(base[room]) & 0xC0) == 0x80) --room;
  return base.substr(0, room) + suffix;
}

// The trash's own small files (a .trashinfo, directorysizes) in the open
// directory `dir`; empty when unreadable.
std::string ReadAll(int dir, const std::string& name) {
  const UniqueFd fd(openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  struct stat st;
  if (!fd.valid() || fstat(fd.get(), &st) != 0) return {};
  return ReadAt(fd.get(), 0, static_cast<std::size_t>(st.st_size)).value_or(std::string());
}

// Renames without replacing anything; a file system that cannot promise
// that is checked first.
int RenameNoReplace(int fromDir, const std::string& from, int toDir, const std::string& to) {
  if (renameat2(fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  struct stat st;
  if (fstatat(toDir, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return renameat(fromDir, from.c_str(), toDir, to.c_str()) == 0 ? 0 : errno;
}

// The space a directory takes on disk, as `du -B1` counts it: each file
// once, however many links it has, and no other file system entered.
std::uint64_t DiskUsage(const std::string& directory) {
  static thread_local std::set<std::pair<dev_t, ino_t>>* seen;
  static thread_local std::uint64_t total;
  std::set<std::pair<dev_t, ino_t>> files;
  seen = &files;
  total = 0;
  nftw(
      directory.c_str(),
      [](const char*, const struct stat* st, int, FTW*) {
        if (st->st_nlink < 2 || seen->insert({st->st_dev, st->st_ino}).second)
          total += static_cast<std::uint64_t>(st->st_blocks) * 512;
        return 0;
      },
      64, FTW_PHYS | FTW_MOUNT);
  return total;
}

// `name` in the open directory `dir` as a path that goes through the
// descriptor, so that a directory renamed meanwhile is not followed.
std::string PathAt(int dir, const std::string& name) {
  return "/proc/self/fd/" + std::to_string(dir) + "/" + name;
}

constexpr const char* kSizes = "directorysizes";

void NoteDirectorySize(const OpenTrash& trash, const std::string& name) {
  struct stat info;
  if (fstatat(trash.info.get(), (name + std::string(kInfoSuffix)).c_str(), &info, 0) != 0) return;
  const std::uint64_t size = DiskUsage(PathAt(trash.files.get(), name));
  WriteFileAtomic(PathAt(trash.directory.get(), kSizes),
                  WithDirectorySize(ReadAll(trash.directory.get(), kSizes), name, size,
                                    info.st_mtime));
}

void ForgetDirectorySize(const OpenTrash& trash, const std::string& name) {
  if (faccessat(trash.directory.get(), kSizes, F_OK, AT_SYMLINK_NOFOLLOW) != 0) return;
  const std::string before = ReadAll(trash.directory.get(), kSizes);
  const std::string after = WithoutDirectorySize(before, name);
  if (after != before) WriteFileAtomic(PathAt(trash.directory.get(), kSizes), after);
}

// Reserves a name with its .trashinfo, then renames the entry into "files"
// under it; a name another program took meanwhile is passed over.
TrashOutcome MoveInto(const OpenTrash& trash, const std::string& original, bool isDirectory) {
  const std::string base = LastName(original);
  const std::string info = TrashInfoText(RecordedPath(original, trash.place.topDirectory),
                                         std::time(nullptr));
  for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
    const std::string name = TrashName(base, attempt);
    const std::string infoName = name + std::string(kInfoSuffix);
    const int fd = openat(trash.info.get(), infoName.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return {TrashResult::Failed, errno, {}};
    const bool written = WriteAll(fd, info) && fsync(fd) == 0;
    const int writeError = errno;
    close(fd);
    const int error =
        written ? RenameNoReplace(AT_FDCWD, original, trash.files.get(), name) : writeError;
    if (error != 0) unlinkat(trash.info.get(), infoName.c_str(), 0);
    if (error == EEXIST) continue;
    if (error != 0) return {TrashResult::Failed, error, {}};
    if (isDirectory) NoteDirectorySize(trash, name);
    return {TrashResult::Trashed, 0, {original, trash.place, name}};
  }
  return {TrashResult::Failed, EEXIST, {}};
}

}  // namespace

TrashOutcome MoveToTrash(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return {TrashResult::Failed, errno, {}};
  const std::string original = RealLocation(path);
  int lastError = ENOENT;
  for (const TrashPlace& place : TrashPlacesFor(original)) {
    OpenTrash trash;
    if (!OpenTrashAt(place, trash, lastError)) continue;
    if (Inside(original, trash.realPath)) return {TrashResult::InTrash, 0, {}};
    if (original == trash.realPath || Inside(trash.realPath, original))
      return {TrashResult::HoldsTrash, 0, {}};
    TrashOutcome outcome = MoveInto(trash, original, S_ISDIR(st.st_mode));
    // Another mount of the same file system: the next trash may take it.
    if (outcome.result == TrashResult::Failed && outcome.error == EXDEV) {
      lastError = EXDEV;
      continue;
    }
    return outcome;
  }
  return {TrashResult::NoTrash, lastError, {}};
}

RestoreOutcome RestoreFromTrash(const TrashedItem& item) {
  OpenTrash trash;
  int error = 0;
  if (!OpenTrashAt(item.place, trash, error, TrashOpening::ExistingOnly))
    return {error == ENOENT ? RestoreResult::Gone : RestoreResult::Failed, error};
  const std::string infoName = item.name + std::string(kInfoSuffix);
  // The name may since have been given to another entry trashed from elsewhere.
  const auto recorded = TrashInfoPath(ReadAll(trash.info.get(), infoName));
  struct stat st;
  if (!recorded || *recorded != RecordedPath(item.original, item.place.topDirectory) ||
      fstatat(trash.files.get(), item.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return {RestoreResult::Gone, 0};
  error = RenameNoReplace(trash.files.get(), item.name, AT_FDCWD, item.original);
  if (error == EEXIST) return {RestoreResult::NameTaken, 0};
  if (error != 0) return {RestoreResult::Failed, error};
  unlinkat(trash.info.get(), infoName.c_str(), 0);
  if (S_ISDIR(st.st_mode)) ForgetDirectorySize(trash, item.name);
  return {RestoreResult::Restored, 0};
}

}  // namespace qx
