#include "filemgr/transfer_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "filemgr/directory_op.h"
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

// A temporary file beside the destination that is removed unless kept. Its
// name is short, so a destination of the longest name still has room for it.
class PartFile {
 public:
  explicit PartFile(const std::string& destination)
      : path_(ParentDirectory(destination) + "/.qxpart-XXXXXX") {
    std::vector<char> name(path_.begin(), path_.end());
    name.push_back('\0');
    fd_ = UniqueFd(mkostemp(name.data(), O_CLOEXEC));
    path_ = name.data();
  }
  ~PartFile() {
    if (!kept_ && fd_.valid()) unlink(path_.c_str());
  }
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  bool valid() const { return fd_.valid(); }
  int fd() const { return fd_.get(); }
  const std::string& path() const { return path_; }
  // Renames the part over `destination`; 0 or errno.
  int commit(const std::string& destination) {
    if (rename(path_.c_str(), destination.c_str()) != 0) return errno;
    kept_ = true;
    return 0;
  }

 private:
  std::string path_;
  UniqueFd fd_;
  bool kept_ = false;
};

int CopyByReading(int in, int out, std::uint64_t done, std::uint64_t total, TransferWatch* watch) {
  std::unique_ptr<char[]> buffer(new char[kBufferSize]);
  for (;;) {
    const ssize_t n = read(in, buffer.get(), kBufferSize);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (!WriteAll(out, {buffer.get(), static_cast<std::size_t>(n)})) return errno ? errno : EIO;
    done += n;
    if (watch) watch->copied(done, total);
  }
}

// The data of `in` into `out`: in the kernel where it can, else through a buffer.
int CopyData(int in, int out, std::uint64_t total, TransferWatch* watch) {
  std::uint64_t done = 0;
  for (;;) {
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && done == 0 &&
        (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
      return CopyByReading(in, out, done, total, watch);
    if (n < 0) return errno;
    if (n == 0) return 0;
    done += n;
    if (watch) watch->copied(done, total);
  }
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

// Owner where permitted, then the mode (a change of owner clears set-id bits),
// the attributes and last the times.
void CopyMetadata(int in, int out, const struct stat& st) {
  if (fchown(out, st.st_uid, st.st_gid) != 0) (void)fchown(out, -1, st.st_gid);
  fchmod(out, st.st_mode & 07777);
  CopyAttributes(in, out);
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  futimens(out, times);
}

int ReadFully(int fd, char* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;  // the source shrank meanwhile
    got += n;
  }
  return 0;
}

// 0 when the source holds the bytes of our copy, EIO when they differ, else
// errno. The copy, a file of our own, is mapped a window at a time, so its
// data is compared where the page cache holds it; the source, which others
// may change meanwhile, is read.
int CompareWithCopy(int source, int copy) {
  struct stat ss, sc;
  if (fstat(source, &ss) != 0 || fstat(copy, &sc) != 0) return errno;
  if (ss.st_size != sc.st_size) return EIO;
  if (lseek(source, 0, SEEK_SET) < 0) return errno;
  const std::uint64_t size = sc.st_size;
  std::unique_ptr<char[]> buffer(new char[kCompareWindow]);
  for (std::uint64_t at = 0; at < size; at += kCompareWindow) {
    const std::size_t length = std::min<std::uint64_t>(kCompareWindow, size - at);
    if (const int e = ReadFully(source, buffer.get(), length)) return e;
    void* mapped = mmap(nullptr, length, PROT_READ, MAP_SHARED, copy, at);
    if (mapped == MAP_FAILED) return errno;
    madvise(mapped, length, MADV_SEQUENTIAL);
    const bool same = std::memcmp(buffer.get(), mapped, length) == 0;
    munmap(mapped, length);
    if (!same) return EIO;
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
  if (check == Check::Compare) {
    const UniqueFd copy(open(part.path().c_str(), O_RDONLY | O_CLOEXEC));
    if (!copy.valid()) return errno;
    if (const int e = CompareWithCopy(in.get(), copy.get())) return e;
  }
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
