#include "filemgr/transfer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "filemgr/directory_op.h"
#include "filemgr/transfer_record.h"
#include "platform/file_descriptor.h"
#include "platform/write_all.h"

namespace qx {
namespace {

constexpr std::size_t kChunk = 16u << 20;      // bytes per copy call: the watch hears often enough
constexpr std::size_t kBufferSize = 1u << 20;      // read/write buffer
constexpr std::size_t kCompareWindow = 8u << 20;   // bytes compared at a time

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The copy under way, beside the destination: an unnamed file (O_TMPFILE)
// where the file system allows, which a crash cannot leave behind; else a
// file named by PartFileName(pid), which a later start recognises.
// Removed unless committed.
class PartFile {
 public:
  explicit PartFile(const std::string& destination) : dir_(ParentDirectory(destination)) {
    fd_ = UniqueFd(open(dir_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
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
      const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        path_.clear();
        return errno;
      }
    }
    if (rename(path_.c_str(), destination.c_str()) != 0) return errno;
    path_.clear();
    return 0;
  }

 private:
  // A fresh named part file opened into `fd`; its path, or empty.
  std::string MakeNamed(UniqueFd& fd) const {
    NotePartDirectory(dir_);  // for the next start, should this process be killed
    const std::string pattern = dir_ + "/" + PartFileName(getpid()) + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd = UniqueFd(mkostemp(name.data(), O_CLOEXEC));
    return fd.valid() ? std::string(name.data()) : std::string();
  }

  std::string dir_;
  std::string path_;  // empty while the part has no name
  UniqueFd fd_;
};

// Bytes [at, end) of `in` to the same place in `out`, through a buffer.
int CopyRangeByReading(int in, int out, std::uint64_t at, std::uint64_t end,
                       std::uint64_t& done, std::uint64_t total, TransferWatch* watch) {
  std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  while (at < end) {
    const ssize_t n = pread(in, buffer.get(), std::min<std::uint64_t>(kBufferSize, end - at), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;  // the source shrank meanwhile
    errno = 0;
    if (lseek(out, at, SEEK_SET) < 0 || !WriteAll(out, {buffer.get(), std::size_t(n)}))
      return errno ? errno : EIO;
    at += n;
    done += n;
    if (watch && !watch->copied(done, total)) return kTransferCancelled;
  }
  return 0;
}

// Bytes [at, end) of `in` to the same place in `out`: in the kernel where it
// can, else through a buffer.
int CopyRange(int in, int out, std::uint64_t at, std::uint64_t end, std::uint64_t& done,
              std::uint64_t total, TransferWatch* watch) {
  while (at < end) {
    loff_t from = at, to = at;
    const ssize_t n = copy_file_range(in, &from, out, &to,
                                      std::min<std::uint64_t>(kChunk, end - at), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
      return CopyRangeByReading(in, out, at, end, done, total, watch);
    if (n < 0) return errno;
    if (n == 0) return 0;
    at += n;
    done += n;
    if (watch && !watch->copied(done, total)) return kTransferCancelled;
  }
  return 0;
}

// The data of `in` (`size` bytes) into `out`. Only the stretches that hold
// data are copied and the file is then set to its size, so holes stay holes
// as with `cp --sparse=auto`; a file system that cannot tell says the whole
// file is data.
int CopyData(int in, int out, std::uint64_t size, TransferWatch* watch) {
  std::uint64_t done = 0;
  // A file that says it is empty may still give data (those of /proc).
  if (size == 0) return CopyRangeByReading(in, out, 0, UINT64_MAX, done, 0, watch);
  for (std::uint64_t at = 0; at < size;) {
    const off_t data = lseek(in, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // nothing but a hole to the end
    if (data < 0) return CopyRange(in, out, at, size, done, size, watch);
    off_t hole = lseek(in, data, SEEK_HOLE);
    if (hole < 0) hole = size;
    const std::uint64_t end = std::min<std::uint64_t>(hole, size);
    if (const int e = CopyRange(in, out, data, end, done, size, watch)) return e;
    at = end;
  }
  return ftruncate(out, size) == 0 ? 0 : errno;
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

// Where the data after `at` of `fd` starts and ends: [at, size) where the
// file system cannot tell, nothing past the last data.
std::pair<std::uint64_t, std::uint64_t> DataAfter(int fd, std::uint64_t at, std::uint64_t size) {
  const off_t data = lseek(fd, at, SEEK_DATA);
  if (data < 0) return errno == ENXIO ? std::pair{size, size} : std::pair{at, size};
  const off_t hole = lseek(fd, data, SEEK_HOLE);
  const std::uint64_t end = hole < 0 ? size : std::min<std::uint64_t>(hole, size);
  return {std::min<std::uint64_t>(data, size), end};
}

// 0 when [from, to) of `fd` reads as zeros, EIO when not, else errno. Holes
// are passed over unread.
int CheckZeros(int fd, std::uint64_t from, std::uint64_t to, char* buffer) {
  while (from < to) {
    const auto [data, end] = DataAfter(fd, from, to);
    for (std::uint64_t at = data; at < end; at += kCompareWindow) {
      const std::size_t length = std::min<std::uint64_t>(kCompareWindow, end - at);
      if (const int e = ReadFully(fd, buffer, length, at)) return e;
      if (std::any_of(buffer, buffer + length, [](char c) { return c != 0; })) return EIO;
    }
    from = end;
  }
  return 0;
}

// 0 when the source holds the bytes of our copy, EIO when they differ, else
// errno. Both are read, never mapped: reading a hole through a mapping would
// fill it on some file systems. A hole of the source is checked as zeros in
// the copy, where the copy's own holes are passed over.
int CompareWithCopy(int source, int copy) {
  struct stat ss, sc;
  if (fstat(source, &ss) != 0 || fstat(copy, &sc) != 0) return errno;
  if (ss.st_size != sc.st_size) return EIO;
  const std::uint64_t size = sc.st_size;
  std::unique_ptr<char[]> ours(new char[kCompareWindow]), theirs(new char[kCompareWindow]);
  for (std::uint64_t at = 0; at < size;) {
    const auto [data, end] = DataAfter(source, at, size);
    if (const int e = CheckZeros(copy, at, data, ours.get())) return e;
    for (std::uint64_t from = data; from < end; from += kCompareWindow) {
      const std::size_t length = std::min<std::uint64_t>(kCompareWindow, end - from);
      if (const int e = ReadFully(source, theirs.get(), length, from)) return e;
      if (const int e = ReadFully(copy, ours.get(), length, from)) return e;
      if (std::memcmp(theirs.get(), ours.get(), length) != 0) return EIO;
    }
    at = end;
  }
  return 0;
}

int SyncDirectoryOf(const std::string& path) {
  const UniqueFd dir(open(ParentDirectory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return errno;
  return fsync(dir.get()) == 0 ? 0 : errno;
}

enum class Check { None, Compare };

// Copies the regular file `source` to a part file and renames it over
// `destination`. `durable`: flushed to the disk first, and the rename too;
// with Compare the part is compared with the source before the rename.
int CopyOver(const std::string& source, const std::string& destination, bool durable, Check check,
             TransferWatch* watch) {
  const UniqueFd in(open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!in.valid()) return errno;
  struct stat st;
  if (fstat(in.get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  PartFile part(destination);
  if (!part.valid()) return errno;
  posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  if (const int e = CopyData(in.get(), part.fd(), st.st_size, watch)) return e;
  CopyMetadata(in.get(), part.fd(), st);
  if (durable && fsync(part.fd()) != 0) return errno;
  if (check == Check::Compare)
    if (const int e = CompareWithCopy(in.get(), part.fd())) return e;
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

// Owner where permitted, then the mode (a change of owner clears set-id bits),
// the attributes and last the times.
void CopyMetadata(int in, int out, const struct stat& st) {
  if (fchown(out, st.st_uid, st.st_gid) != 0) (void)fchown(out, -1, st.st_gid);
  fchmod(out, st.st_mode & 07777);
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

  if (copy) return CopyOver(source, destination, replacing, Check::None, watch);
  if (rename(source.c_str(), destination.c_str()) == 0) return kTransferDone;
  if (errno != EXDEV) return errno;
  return MoveAcross(source, destination, from, watch);
}

}  // namespace qx
