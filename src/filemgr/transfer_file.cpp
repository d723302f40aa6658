#include "filemgr/transfer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>  // renameat2
#include <cstring>
#include <memory>
#include <vector>

#include "filemgr/directory_op.h"
#include "filemgr/transfer_record.h"
#include "frame/atomic_file.h"
#include "platform/file_descriptor.h"
#include "platform/write_all.h"

namespace qx {
namespace {

constexpr std::size_t kChunk = 16u << 20;      // bytes per copy call: the watch hears often enough
constexpr std::size_t kBufferSize = 1u << 20;      // read/write buffer
constexpr off_t kSequentialFrom = 128 << 10;       // files read with a larger read-ahead

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The copy under way, in the directory `where`: an unnamed file (O_TMPFILE,
// made with `mode` less the umask) where the file system allows, which a
// crash cannot leave behind; else a file named by PartFileName(pid), which a
// later start recognises. Removed unless committed.
class PartFile {
 public:
  PartFile(const TargetDirectory& where, mode_t mode) : where_(where) {
    fd_ = UniqueFd(openat(where.fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (!fd_.valid()) path_ = MakeNamed(fd_);
  }
  ~PartFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  bool valid() const { return fd_.valid(); }
  int fd() const { return fd_.get(); }
  // Puts the part in place of `destination`; 0 or errno. An unnamed part gets
  // a name first, for the moment until the rename.
  int commit(const std::string& destination) {
    if (path_.empty()) {
      UniqueFd unused;
      path_ = MakeNamed(unused);
      if (path_.empty()) return errno;
      unlink(path_.c_str());
      if (!LinkUnnamed(fd_.get(), path_)) {
        path_.clear();
        return errno;
      }
    }
    if (rename(path_.c_str(), destination.c_str()) != 0) return errno;
    path_.clear();
    return 0;
  }
  // Puts the part in place under `name` in its directory, which must not be
  // taken (EEXIST otherwise); 0 or errno.
  int place(const std::string& name) {
    const int dir = where_.fd;
    if (path_.empty()) return LinkUnnamedAt(fd_.get(), dir, name) ? 0 : errno;
    if (renameat2(AT_FDCWD, path_.c_str(), dir, name.c_str(), RENAME_NOREPLACE) != 0) {
      // A file system that cannot refuse in the rename itself: looked at first.
      struct stat st;
      if (errno != EINVAL) return errno;
      if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
      if (renameat(AT_FDCWD, path_.c_str(), dir, name.c_str()) != 0) return errno;
    }
    path_.clear();
    return 0;
  }

 private:
  // A fresh named part file opened into `fd`; its path, or empty.
  std::string MakeNamed(UniqueFd& fd) const {
    NotePartDirectory(where_.path);  // for the next start, should this process be killed
    const std::string pattern = where_.path + "/" + PartFileName(getpid()) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = UniqueFd(mkostemp(name.data(), O_CLOEXEC));
    return fd.valid() ? std::string(name.data()) : std::string();
  }

  TargetDirectory where_;
  std::string path_;  // empty while the part has no name
  UniqueFd fd_;
};

// One file's data on its way: the two files, the bytes done of the total,
// the watch, and whether each piece is read back and compared as written.
struct Copying {
  int in, out;
  std::uint64_t total;
  TransferWatch* watch;
  bool verify;
  std::uint64_t done = 0;

  // Counts `n` more bytes done; false when the watch asks to stop.
  bool advance(std::uint64_t n) {
    done += n;
    return !watch || watch->copied(done, total);
  }
};

// A buffer of kBufferSize for this thread, made once: small files come by
// the thousand.
char* Buffer(int which) {
  thread_local std::unique_ptr<char[]> buffers[2];
  if (!buffers[which]) buffers[which].reset(new char[kBufferSize]);
  return buffers[which].get();
}

int ReadFully(int fd, char* buffer, std::size_t size, std::uint64_t at) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = pread(fd, buffer + got, size - got, at + got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;  // the file shrank meanwhile
    got += n;
  }
  return 0;
}

// Bytes [at, end) of the source to the same place in the copy, through a
// buffer; with `verify` each piece is read back and compared (EIO when it
// differs).
int CopyRangeByReading(Copying& c, std::uint64_t at, std::uint64_t end) {
  char* buffer = Buffer(0);
  while (at < end) {
    const ssize_t n = pread(c.in, buffer, std::min<std::uint64_t>(kBufferSize, end - at), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;  // the source shrank meanwhile
    errno = 0;
    if (lseek(c.out, at, SEEK_SET) < 0 || !WriteAll(c.out, {buffer, std::size_t(n)}))
      return errno ? errno : EIO;
    if (c.verify) {
      if (const int e = ReadFully(c.out, Buffer(1), n, at)) return e;
      if (std::memcmp(buffer, Buffer(1), n) != 0) return EIO;
    }
    at += n;
    if (!c.advance(n)) return kTransferCancelled;
  }
  return 0;
}

// Bytes [at, end) of the source to the same place in the copy: in the
// kernel where it can and nothing is to be compared, else through a buffer.
int CopyRange(Copying& c, std::uint64_t at, std::uint64_t end) {
  if (c.verify) return CopyRangeByReading(c, at, end);
  while (at < end) {
    loff_t from = at, to = at;
    const ssize_t n = copy_file_range(c.in, &from, c.out, &to,
                                      std::min<std::uint64_t>(kChunk, end - at), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
      return CopyRangeByReading(c, at, end);
    if (n < 0) return errno;
    if (n == 0) return 0;
    at += n;
    if (!c.advance(n)) return kTransferCancelled;
  }
  return 0;
}

// The data of the source (`st` its status) into the copy. A file with fewer
// blocks than its size may hold holes: only its stretches of data are
// copied and the copy is then set to its size, so holes stay holes as with
// `cp --sparse=auto`; a file system that cannot tell says the whole file is
// data.
int CopyData(Copying& c, const struct stat& st) {
  const std::uint64_t size = st.st_size;
  // A file that says it is empty may still give data (those of /proc).
  if (size == 0) return CopyRangeByReading(c, 0, UINT64_MAX);
  if (static_cast<std::uint64_t>(st.st_blocks) * 512 >= size) return CopyRange(c, 0, size);
  for (std::uint64_t at = 0; at < size;) {
    const off_t data = lseek(c.in, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // nothing but a hole to the end
    if (data < 0) return CopyRange(c, at, size);
    off_t hole = lseek(c.in, data, SEEK_HOLE);
    if (hole < 0) hole = size;
    const std::uint64_t end = std::min<std::uint64_t>(hole, size);
    if (const int e = CopyRange(c, data, end)) return e;
    at = end;
  }
  return ftruncate(c.out, size) == 0 ? 0 : errno;
}

// Extended attributes of `in` onto `out`; those the target refuses are passed over.
void CopyAttributes(int in, int out) {
  const ssize_t size = flistxattr(in, nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(size);
  const ssize_t got = flistxattr(in, names.data(), names.size());
  for (ssize_t at = 0; at < got; at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    const ssize_t length = fgetxattr(in, name, nullptr, 0);
    if (length < 0) continue;
    std::vector<char> value(length);
    if (fgetxattr(in, name, value.data(), value.size()) == length)
      fsetxattr(out, name, value.data(), value.size(), 0);
  }
}

int SyncDirectoryOf(const std::string& path) {
  const UniqueFd dir(open(ParentDirectory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return errno;
  return fsync(dir.get()) == 0 ? 0 : errno;
}

enum class Check { None, Compare };

// Opens the regular file `name` (in the open directory `dir`) for copying;
// 0 or errno.
int OpenSource(int dir, const std::string& name, UniqueFd& in, struct stat& st) {
  in = UniqueFd(openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!in.valid()) return errno;
  if (fstat(in.get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  // A small file is read whole by the first read-ahead anyway.
  if (st.st_size >= kSequentialFrom) posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  return 0;
}

// The open directory of `path` for a part file beside it, into `dir`; 0 or errno.
int OpenParent(const std::string& path, UniqueFd& dir) {
  dir = UniqueFd(open(ParentDirectory(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  return dir.valid() ? 0 : errno;
}

// The name of `path` in its directory.
std::string NameIn(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Whether the source changed while it was copied: its size or last write.
bool ChangedMeanwhile(int in, const struct stat& before) {
  struct stat now;
  return fstat(in, &now) != 0 || now.st_size != before.st_size ||
         now.st_mtim.tv_sec != before.st_mtim.tv_sec ||
         now.st_mtim.tv_nsec != before.st_mtim.tv_nsec;
}

// Copies the regular file `source` to a part file and renames it over
// `destination`. `durable`: flushed to the disk first, and the rename too;
// with Compare every piece of the part is compared with the source as it is
// written, and a source changed meanwhile fails the copy.
int CopyOver(const std::string& source, const std::string& destination, bool durable, Check check,
             TransferWatch* watch) {
  UniqueFd in, dir;
  struct stat st;
  if (const int e = OpenSource(AT_FDCWD, source, in, st)) return e;
  if (const int e = OpenParent(destination, dir)) return e;
  const std::string dirPath = ParentDirectory(destination);
  PartFile part({dir.get(), dirPath}, st.st_mode & 0777);
  if (!part.valid()) return errno;
  Copying copying{in.get(), part.fd(), static_cast<std::uint64_t>(st.st_size), watch,
                  check == Check::Compare};
  if (const int e = CopyData(copying, st)) return e;
  if (check == Check::Compare && ChangedMeanwhile(in.get(), st)) return EIO;
  CopyMetadata(in.get(), part.fd(), st);
  if (durable && fsync(part.fd()) != 0) return errno;
  if (const int e = part.commit(destination)) return e;
  return durable ? SyncDirectoryOf(destination) : 0;
}

// A symbolic link moved to another file system: the link itself, made anew.
int RelinkOver(const std::string& source, const std::string& destination) {
  std::vector<char> target(4096);
  const ssize_t n = readlink(source.c_str(), target.data(), target.size() - 1);
  if (n < 0) return errno;
  target[n] = '\0';
  const std::string part = ParentDirectory(destination) + "/.qxlink-" + std::to_string(getpid());
  unlink(part.c_str());
  if (symlink(target.data(), part.c_str()) != 0) return errno;
  if (rename(part.c_str(), destination.c_str()) != 0) {
    const int e = errno;
    unlink(part.c_str());
    return e;
  }
  return SyncDirectoryOf(destination);
}

int MoveAcross(const std::string& source, const std::string& destination, const struct stat& st,
               TransferWatch* watch) {
  const int copied = S_ISLNK(st.st_mode)
                         ? RelinkOver(source, destination)
                         : CopyOver(source, destination, true, Check::Compare, watch);
  if (copied != 0) return copied;
  return unlink(source.c_str()) == 0 ? 0 : errno;
}

}  // namespace

// A copy to a name not yet taken is written to a part file beside it (an
// unnamed one where the file system allows) and put in place under the name
// at the end, so a copy cut short, even by a kill, never shows as a whole
// file; a name taken meanwhile is not replaced.
int CopyNewFileAt(int sourceDir, const std::string& sourceName, const TargetDirectory& target,
                  const std::string& name, TransferWatch* watch) {
  UniqueFd in;
  struct stat st;
  if (const int e = OpenSource(sourceDir, sourceName, in, st)) return e;
  PartFile part(target, st.st_mode & 0777);
  if (!part.valid()) return errno;
  Copying copying{in.get(), part.fd(), static_cast<std::uint64_t>(st.st_size), watch, false};
  if (const int e = CopyData(copying, st)) return e;
  CopyMetadata(in.get(), part.fd(), st);
  return part.place(name);
}

int CopyNewFile(const std::string& source, const std::string& destination,
                TransferWatch* watch) {
  UniqueFd dir;
  if (const int e = OpenParent(destination, dir)) return e;
  const std::string dirPath = ParentDirectory(destination);
  return CopyNewFileAt(AT_FDCWD, source, {dir.get(), dirPath}, NameIn(destination), watch);
}

// Owner where permitted, then the mode (a change of owner clears set-id bits),
// the attributes and last the times. A copy made with the owner and mode it
// is to have (the common case) is spared the two changes, and one whose
// owner could not be changed keeps the mode it was made with where that is right.
void CopyMetadata(int in, int out, const struct stat& st) {
  struct stat made;
  const bool known = fstat(out, &made) == 0;
  bool setMode = !known || (made.st_mode & 07777) != (st.st_mode & 07777);
  if (!known || made.st_uid != st.st_uid || made.st_gid != st.st_gid)
    setMode |= fchown(out, st.st_uid, st.st_gid) == 0 || fchown(out, -1, st.st_gid) == 0;
  if (setMode) fchmod(out, st.st_mode & 07777);
  CopyAttributes(in, out);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  futimens(out, times);
}

std::string PartFileName(int pid) { return ".qxpart-" + std::to_string(pid) + "-"; }

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && SameInode(sa, sb);
}

int TransferFile(TransferMode mode, const std::string& source, const std::string& destination,
                 TransferWatch* watch) {
  if (source.empty() || destination.empty()) return kTransferEmptyPath;
  if (source.size() > kMaxTransferPath || destination.size() > kMaxTransferPath)
    return ENAMETOOLONG;
  struct stat from;
  if (lstat(source.c_str(), &from) != 0) return kTransferNoSource;
  if (mode != TransferMode::Move && mode != TransferMode::Copy) return kTransferBadMode;

  // The same file under both names: refused before anything is opened.
  const bool copy = mode == TransferMode::Copy;
  struct stat to;
  const bool replacing = lstat(destination.c_str(), &to) == 0;
  if (copy && stat(source.c_str(), &from) == 0 && stat(destination.c_str(), &to) == 0 &&
      SameInode(from, to))
    return kTransferSameFile;
  if (!copy && replacing && SameInode(from, to)) return kTransferSameFile;

  // Only a file replaced needs a part file: a new one is written in place.
  if (copy && !replacing) return CopyNewFile(source, destination, watch);
  if (copy) return CopyOver(source, destination, true, Check::None, watch);
  if (rename(source.c_str(), destination.c_str()) == 0) return kTransferDone;
  if (errno != EXDEV) return errno;
  return MoveAcross(source, destination, from, watch);
}

}  // namespace qx
