#include "archiver/arc_detect.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace qx {

namespace {

// A descriptor that closes itself.
class ReadOnlyFile {
 public:
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  explicit ReadOnlyFile(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {}
  ~ReadOnlyFile() {
    if (fd_ >= 0) close(fd_);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Bytes read at `offset`; fewer when the file ends first.
std::string ReadAt(int fd, off_t offset, std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = pread(fd, bytes.data() + done, count - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

bool Fits(int fd, off_t size, const ArcType& type) {
  const std::size_t n = std::min(type.signature.size(), kSignatureCompared);
  if (n == 0) return false;
  const off_t offset = type.sigOffset >= 0 ? type.sigOffset : size + type.sigOffset;
  if (offset < 0) return false;
  return ReadAt(fd, offset, n) == std::string_view(type.signature).substr(0, n);
}

}  // namespace

const ArcType* DetectArcType(const ArcTypeList& list, const std::string& path,
                             const ArcType* from) {
  ReadOnlyFile file(path);
  struct stat st;
  if (file.fd() < 0 || fstat(file.fd(), &st) != 0) return nullptr;
  off_t size = st.st_size;
  if (S_ISBLK(st.st_mode))
    size = lseek(file.fd(), 0, SEEK_END);
  else if (!S_ISREG(st.st_mode))
    return nullptr;
  auto it = from ? list.find(from) : list.entries.begin();
  for (; it != list.entries.end(); ++it)
    if (Fits(file.fd(), size, *it)) return &*it;
  return nullptr;
}

const ArcType* FindByExtension(const ArcTypeList& list, const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const std::string extension = name.substr(dot + 1);
  for (const ArcType& type : list.entries)
    if (type.extension && strcasecmp(type.extension->c_str(), extension.c_str()) == 0)
      return &type;
  return nullptr;
}

}  // namespace qx
