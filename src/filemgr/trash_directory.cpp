#include "filemgr/trash_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "filemgr/directory_op.h"
#include "filemgr/mount_identity.h"

namespace qx {
namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The identity of `path`, or of the nearest directory above it that exists:
// the home trash may not have been made yet.
std::optional<MountIdentity> IdentityOfExisting(std::string path) {
  while (access(path.c_str(), F_OK) != 0 && path != "/") path = ParentDirectory(path);
  return IdentityOf(path);
}

// A shared ".Trash" is root's sticky directory: in one that another user
// made, that user could rename the user's own trash away and plant another.
bool IsShared(const struct stat& st) {
  return S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) && st.st_uid == 0;
}

bool IsSharedTrash(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && IsShared(st);
}

// Makes every missing level of `path` with mode 0700.
void MakeLevels(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
    if (slash == std::string::npos) return;
  }
}

// `name` in `dirfd`, made 0700 when missing and `make`, opened without
// following a link.
UniqueFd MakeAndOpen(int dirfd, const char* name, TrashOpening make) {
  if (make == TrashOpening::MakeMissing && mkdirat(dirfd, name, 0700) != 0 && errno != EEXIST)
    return UniqueFd();
  return UniqueFd(openat(dirfd, name, kDirectoryFlags | O_NOFOLLOW));
}

// A directory of the user's own that no one else may enter: another user's,
// or one open to others, could be read, emptied or have its entries swapped.
bool OwnDirectory(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  errno = EPERM;
  return st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// The trash directory of `place` itself, opened.
UniqueFd OpenTrashDirectory(const TrashPlace& place, TrashOpening make) {
  if (place.kind == TrashKind::Home) {
    if (make == TrashOpening::MakeMissing) MakeLevels(place.path);
    return UniqueFd(open(place.path.c_str(), kDirectoryFlags));
  }
  const std::string uid = std::to_string(geteuid());
  const UniqueFd top(open(place.topDirectory.c_str(), kDirectoryFlags));
  if (!top.valid()) return UniqueFd();
  UniqueFd trash;
  if (place.kind == TrashKind::OwnTop) {
    trash = MakeAndOpen(top.get(), (".Trash-" + uid).c_str(), make);
  } else {
    // Checked again on the directory opened, not on its name.
    const UniqueFd shared(openat(top.get(), ".Trash", kDirectoryFlags | O_NOFOLLOW));
    struct stat st;
    if (!shared.valid() || fstat(shared.get(), &st) != 0) return UniqueFd();
    if (!IsShared(st)) {
      errno = EPERM;
      return UniqueFd();
    }
    trash = MakeAndOpen(shared.get(), uid.c_str(), make);
  }
  if (trash.valid() && !OwnDirectory(trash.get())) return UniqueFd();
  return trash;
}

}  // namespace

std::string HomeTrashPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return std::string(data) + "/Trash";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/Trash";
}

std::vector<TrashPlace> TrashPlacesFor(const std::string& path) {
  const std::string home = HomeTrashPath();
  const auto entry = IdentityOf(path);
  if (entry && entry == IdentityOfExisting(home)) return {{TrashKind::Home, home, {}}};
  const std::string top = MountPointOf(ParentDirectory(path));
  const std::string prefix = top == "/" ? "" : top;
  const std::string uid = std::to_string(geteuid());
  std::vector<TrashPlace> places;
  if (IsSharedTrash(prefix + "/.Trash"))
    places.push_back({TrashKind::SharedTop, prefix + "/.Trash/" + uid, top});
  places.push_back({TrashKind::OwnTop, prefix + "/.Trash-" + uid, top});
  return places;
}

bool OpenTrashAt(const TrashPlace& place, OpenTrash& trash, int& error, TrashOpening make) {
  trash.directory = OpenTrashDirectory(place, make);
  if (trash.directory.valid()) {
    trash.files = MakeAndOpen(trash.directory.get(), "files", make);
    trash.info = trash.files.valid() ? MakeAndOpen(trash.directory.get(), "info", make)
                                     : UniqueFd();
  }
  if (!trash.directory.valid() || !trash.info.valid()) {
    error = errno;
    return false;
  }
  trash.place = place;
  trash.realPath = CanonicalPath(place.path);
  return true;
}

}  // namespace qx
