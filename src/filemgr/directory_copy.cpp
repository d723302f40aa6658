/*
 * Lists a directory tree as a flat vector of TreeEntry, each directory directly followed by
 * everything below it, and copies that tree entry by entry to another top. ListTree walks with
 * directory descriptors opened O_NOFOLLOW and records an unreadable directory in its readError
 * instead of stopping. TreeCopy::copy then makes each entry, and finish gives a directory its
 * metadata once its contents are in. Regular files are copied with CopyNewFileAt relative to
 * parent directories held open by openDirectories, which reopens them only when consecutive files
 * have different parents.
 */
#include "filemgr/directory_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace qx {
namespace {

// Appends the entries below the open directory `dirFd` (named `relative`,
// a copy of its own: the entries grow meanwhile).
void ListBelow(int dirFd, std::string relative, std::vector<TreeEntry>& entries,
               std::size_t self) {
  // fdopendir takes over dirFd, so it is closed here only when that fails.
  DIR* dir = fdopendir(dirFd);
  if (!dir) {
    entries[self].readError = errno;
    close(dirFd);
    return;
  }
  // errno is cleared so the end of readdir can be told from a read error.
  errno = 0;
  while (const dirent* item = readdir(dir)) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    TreeEntry entry;
    // Relative "a" and name "b" give "a/b"; at the top the name stands alone.
    entry.relative = relative.empty() ? name : relative + "/" + name;
    // AT_SYMLINK_NOFOLLOW makes a link listed as a link, never as what it points to.
    if (fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // An entry gone since it was read (a temporary file) is simply not copied.
      if (errno != ENOENT) entries[self].readError = errno;
      continue;
    }
    entry.mode = st.st_mode;
    entry.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    entries.push_back(entry);
    if (!S_ISDIR(st.st_mode)) continue;
    // An index is kept, not a reference, because the recursion's push_backs may reallocate the
    // vector.
    const std::size_t at = entries.size() - 1;
    // O_NOFOLLOW keeps a directory swapped for a link since the fstatat from being entered.
    const int sub = openat(dirfd(dir), name.c_str(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0)
      entries[at].readError = errno;
    else
      ListBelow(sub, entries[at].relative, entries, at);
    // openat and the recursion may leave errno set, which would be mistaken for a readdir error.
    errno = 0;
  }
  // A failing readdir marks the directory being read, not its last entry.
  if (errno != 0) entries[self].readError = errno;
  closedir(dir);
}

// The time, owner and mode of a copy that is no regular file nor directory,
// by its path, the link itself not followed.
void CopyPathMetadata(const std::string& to, const struct stat& st) {
  // When the owner cannot be set, the group alone is tried again.
  if (lchown(to.c_str(), st.st_uid, st.st_gid) != 0) (void)lchown(to.c_str(), -1, st.st_gid);
  // chmod would follow a link, so links keep their own mode.
  if (!S_ISLNK(st.st_mode)) chmod(to.c_str(), st.st_mode & 07777);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  // AT_SYMLINK_NOFOLLOW sets the times on a link itself.
  utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

int CopyLink(const std::string& from, const std::string& to) {
  // readlink does not terminate its text, and a result that fills the buffer may be cut, so the
  // buffer doubles, 4096 to 8192 and so on, until the target fits with room to spare.
  std::vector<char> target(4096);
  for (;;) {
    const ssize_t n = readlink(from.c_str(), target.data(), target.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(n);
      break;
    }
    target.resize(target.size() * 2);
  }
  target.push_back('\0');
  return symlink(target.data(), to.c_str()) == 0 ? 0 : errno;
}

// The node is made 0600 first; CopyPathMetadata then gives it the source's mode.
int MakeSpecial(const std::string& to, const struct stat& st) {
  const mode_t type = st.st_mode & S_IFMT;
  const int made = S_ISFIFO(st.st_mode) ? mkfifo(to.c_str(), 0600)
                                        : mknod(to.c_str(), type | 0600, st.st_rdev);
  return made == 0 ? 0 : errno;
}

// Makes the directory `to` for the copy; one already there is filled.
int MakeDirectory(const std::string& to) {
  // EEXIST is accepted only for a real directory; a link to one, or a file, returns the error.
  if (mkdir(to.c_str(), 0700) == 0) return 0;
  const int error = errno;
  struct stat st;
  return error == EEXIST && lstat(to.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : error;
}

}  // namespace

std::string EntryPath(const std::string& top, const std::string& relative) {
  // An empty relative names the top itself, so no trailing "/" is added.
  return relative.empty() ? top : top + "/" + relative;
}

bool IsBelow(const std::string& relative, const std::string& directory) {
  // An empty directory is the top, which every entry lies below.
  if (directory.empty()) return true;
  // The slash test keeps "ab" from counting as below "a"; "a/b" is below "a", while "a" is not
  // below itself.
  return relative.size() > directory.size() && relative[directory.size()] == '/' &&
         relative.compare(0, directory.size(), directory) == 0;
}

std::vector<TreeEntry> ListTree(const std::string& top, int& error) {
  std::vector<TreeEntry> entries;
  struct stat st;
  if (lstat(top.c_str(), &st) != 0) {
    error = errno;
    return entries;
  }
  // The top comes first with relative "", so the copy makes it before its contents.
  entries.push_back({"", st.st_mode, 0, 0});
  // A top that is no directory is a tree of one entry.
  if (!S_ISDIR(st.st_mode)) return entries;
  const int dir = open(top.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0)
    entries[0].readError = errno;
  else
    ListBelow(dir, "", entries, 0);
  // error stays 0 even when the top could not be opened; that reason lives in readError instead.
  error = 0;
  return entries;
}

TreeCopy::TreeCopy(std::string fromTop, std::string toTop)
    : fromTop_(std::move(fromTop)), toTop_(std::move(toTop)) {}

int TreeCopy::copy(const TreeEntry& entry, TransferWatch* watch) {
  // A file listed as regular is opened as it is now; anything else is looked at again.
  if (S_ISREG(entry.mode)) return copyFile(entry, watch);
  const std::string from = EntryPath(fromTop_, entry.relative);
  const std::string to = EntryPath(toTop_, entry.relative);
  struct stat st;
  // Any other entry is looked at again, since it may have changed type since listing.
  if (lstat(from.c_str(), &st) != 0) return errno;
  // An unreadable directory returns its listing error instead of producing a copy that lacks
  // contents.
  if (S_ISDIR(st.st_mode)) return entry.readError ? entry.readError : MakeDirectory(to);
  // An entry that has become a regular file since the listing is copied as one.
  if (S_ISREG(st.st_mode)) return copyFile(entry, watch);
  const int made = S_ISLNK(st.st_mode) ? CopyLink(from, to) : MakeSpecial(to, st);
  // Metadata is applied only to an entry that was actually made.
  if (made == 0) CopyPathMetadata(to, st);
  return made;
}

void TreeCopy::finish(const TreeEntry& entry) const {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const UniqueFd in(open(EntryPath(fromTop_, entry.relative).c_str(), flags));
  const UniqueFd out(open(EntryPath(toTop_, entry.relative).c_str(), flags));
  struct stat st;
  // CopyMetadata copies from the source descriptor to the copy's. If either directory cannot be
  // opened, nothing is done and nothing is reported.
  if (in.valid() && out.valid() && fstat(in.get(), &st) == 0) CopyMetadata(in.get(), out.get(), st);
}

int TreeCopy::copyFile(const TreeEntry& entry, TransferWatch* watch) {
  const std::string& relative = entry.relative;
  // A top that is itself a regular file is copied by path, with no parent to hold open.
  if (relative.empty()) return CopyNewFile(fromTop_, toTop_, watch);  // the top itself
  // "a/b/c" splits into the parent "a/b" and the name "c"; a name without a slash has the top ""
  // as its parent.
  const std::size_t slash = relative.rfind('/');
  const std::string name = relative.substr(slash + 1);
  if (const int e = openDirectories(slash == std::string::npos ? "" : relative.substr(0, slash)))
    return e;
  return CopyNewFileAt(from_.get(), name, {to_.get(), toPath_}, name, watch);
}

int TreeCopy::openDirectories(const std::string& relative) {
  // Consecutive files in one directory reuse the descriptors already open.
  if (from_.valid() && relative == openRelative_) return 0;
  // O_PATH descriptors are enough to serve as bases for the *at calls.
  const int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  // from_ is cleared first, so a failure midway leaves it invalid and the next call reopens both.
  from_ = UniqueFd();
  to_ = UniqueFd(open(EntryPath(toTop_, relative).c_str(), flags));
  if (!to_.valid()) return errno;
  from_ = UniqueFd(open(EntryPath(fromTop_, relative).c_str(), flags));
  if (!from_.valid()) return errno;
  toPath_ = EntryPath(toTop_, relative);
  openRelative_ = relative;
  return 0;
}

}  // namespace qx
