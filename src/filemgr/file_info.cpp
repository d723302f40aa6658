#include "filemgr/file_info.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <utility>
#include <cstdlib>

#include "filemgr/directory_op.h"
#include "filemgr/file_op_shared.h"
#include "frame/message_catalogue.h"
#include "frame/text_helpers.h"

namespace qx {

namespace {

// The user attribute keeps system and archived as the decimal number of
// their bits.
constexpr const char* kAttributeName = "user.qx.attributes";
constexpr std::uint32_t kSystemBit = 4, kArchivedBit = 32;
constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;

// An odd second counts as the even one below.
DateTime Kept(DateTime stamp) {
  stamp.second -= stamp.second % 2;
  return stamp;
}

// The local date and time of `t`, held within the years a stamp can carry.
DateTime StampOf(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  const int year = local.tm_year + 1900;
  if (year < kFirstYear) return {kFirstYear, 1, 1, 0, 0, 0};
  if (year > kLastYear) return {kLastYear, 12, 31, 23, 59, 58};
  return Kept({year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

// The moment a local date and time name; nothing for one the calendar does
// not have (31 February, minute 61, an hour skipped by daylight saving).
std::optional<std::time_t> MomentOf(const DateTime& stamp) {
  std::tm wanted{};
  wanted.tm_year = stamp.year - 1900;
  wanted.tm_mon = stamp.month - 1;
  wanted.tm_mday = stamp.day;
  wanted.tm_hour = stamp.hour;
  wanted.tm_min = stamp.minute;
  wanted.tm_sec = stamp.second;
  wanted.tm_isdst = -1;
  std::tm made = wanted;
  const std::time_t moment = std::mktime(&made);
  if (moment == -1 || made.tm_year != wanted.tm_year || made.tm_mon != wanted.tm_mon ||
      made.tm_mday != wanted.tm_mday || made.tm_hour != wanted.tm_hour ||
      made.tm_min != wanted.tm_min || made.tm_sec != wanted.tm_sec)
    return std::nullopt;
  return moment;
}

// The flags kept in the user attribute.
struct KeptFlags {
  bool system = false, archived = false;

  bool operator==(const KeptFlags&) const = default;
};

// The flags kept for `path`; nothing where the file system keeps no user
// attributes.
std::optional<KeptFlags> ReadKeptFlags(const std::string& path) {
  char value[16] = {};
  const ssize_t n = getxattr(path.c_str(), kAttributeName, value, sizeof value - 1);
  if (n < 0) return errno == ENODATA ? std::optional<KeptFlags>(KeptFlags{}) : std::nullopt;
  const auto bits = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
  return KeptFlags{(bits & kSystemBit) != 0, (bits & kArchivedBit) != 0};
}

bool WriteKeptFlags(const std::string& path, KeptFlags flags) {
  const std::uint32_t bits = (flags.system ? kSystemBit : 0) | (flags.archived ? kArchivedBit : 0);
  if (bits == 0)
    return removexattr(path.c_str(), kAttributeName) == 0 || errno == ENODATA;
  const std::string value = std::to_string(bits);
  return setxattr(path.c_str(), kAttributeName, value.data(), value.size(), 0) == 0;
}

// `path` without trailing slashes, split before its last name.
std::pair<std::string, std::string> SplitLastName(const std::string& path) {
  std::string directory = path;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  const auto slash = directory.rfind('/');
  std::string name = directory.substr(slash == std::string::npos ? 0 : slash + 1);
  directory.resize(slash == std::string::npos ? 0 : slash + 1);
  return {directory, name};
}

// The system's words for `error`; never empty.
std::string Reason(int error) { return SlotText(SystemError{error ? error : EIO}); }

bool IsDotName(const std::string& name) { return name.empty() || name == "." || name == ".."; }

// The name `path` takes when hidden (a leading dot) or shown (the leading
// dots taken off); nothing when no such name can be made.
std::optional<std::string> RenamedFor(const std::string& path, bool hidden) {
  auto [directory, name] = SplitLastName(path);
  if (IsDotName(name)) return std::nullopt;
  if (hidden) return directory + "." + name;
  name.erase(0, name.find_first_not_of('.'));
  if (name.empty()) return std::nullopt;
  return directory + name;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat existing {};
  return lstat(to.c_str(), &existing) != 0 && errno == ENOENT && rename(from.c_str(), to.c_str()) == 0;
}

// The steps of SetFileInfo, each undone when a later one fails.
class AttributeChange {
 public:
  AttributeChange(const std::string& path, const struct stat& before, KeptFlags keptBefore)
      : path_(path), before_(before), keptBefore_(keptBefore) {}
  ~AttributeChange() {
    if (done_) return;
    if (modeChanged_) chmod(path_.c_str(), before_.st_mode & 07777);
    if (timeChanged_) {
      const timespec times[2] = {{0, UTIME_OMIT}, before_.st_mtim};
      utimensat(AT_FDCWD, path_.c_str(), times, 0);
    }
    if (keptChanged_) WriteKeptFlags(path_, keptBefore_);
  }
  AttributeChange(const AttributeChange&) = delete;
  AttributeChange& operator=(const AttributeChange&) = delete;

  bool setMode(mode_t mode) {
    if (mode == (before_.st_mode & 07777)) return true;
    return (modeChanged_ = chmod(path_.c_str(), mode) == 0);
  }
  bool setLastWrite(std::time_t moment) {
    const timespec times[2] = {{0, UTIME_OMIT}, {moment, 0}};
    return (timeChanged_ = utimensat(AT_FDCWD, path_.c_str(), times, 0) == 0);
  }
  bool setKept(KeptFlags flags) {
    if (flags == keptBefore_) return true;
    return (keptChanged_ = WriteKeptFlags(path_, flags));
  }
  void done() { done_ = true; }

 private:
  const std::string& path_;
  const struct stat& before_;
  KeptFlags keptBefore_;
  bool modeChanged_ = false, timeChanged_ = false, keptChanged_ = false, done_ = false;
};

}  // namespace

bool QueryFileInfo(const std::string& path, FileInfoQuery& query) {
  query = {};
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return false;
  FileStatus& s = query.status;
  // The inode's last change stands for the creation, which stat does not give.
  s.created = StampOf(st.st_ctime);
  s.lastAccess = StampOf(st.st_atime);
  s.modified = StampOf(st.st_mtime);
  s.size = static_cast<std::uint64_t>(st.st_size);
  s.allocated = static_cast<std::uint64_t>(st.st_blocks) * 512;
  s.readOnly = !(st.st_mode & S_IWUSR);
  const std::string name = SplitLastName(path).second;
  s.hidden = !IsDotName(name) && name[0] == '.';
  s.directory = S_ISDIR(st.st_mode);
  const std::optional<KeptFlags> kept = ReadKeptFlags(path);
  query.extendedAttributes = kept.has_value();
  s.system = kept && kept->system;
  s.archived = kept && kept->archived;
  return true;
}

std::string SetFileInfo(const std::string& path, const FileInfoQuery& before,
                        const FileStatus& wanted) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return Reason(errno);
  const FileStatus& old = before.status;
  std::optional<std::time_t> moment;
  if (Kept(wanted.modified) != Kept(old.modified)) {
    moment = MomentOf(Kept(wanted.modified));
    if (!moment) return "the calendar has no such date";
  }
  std::optional<std::string> renamed;
  if (wanted.hidden != old.hidden) {
    renamed = RenamedFor(path, wanted.hidden);
    if (!renamed) return "no hidden or shown name can be made of it";
  }
  const KeptFlags keptBefore{old.system, old.archived};
  const KeptFlags kept =
      before.extendedAttributes ? KeptFlags{wanted.system, wanted.archived} : keptBefore;
  const mode_t mode = wanted.readOnly ? (st.st_mode & 07777 & ~S_IWUSR)
                                      : (st.st_mode & 07777) | S_IWUSR;
  AttributeChange change(path, st, keptBefore);
  if (!change.setKept(kept)) return Reason(errno);
  if (moment && !change.setLastWrite(*moment)) return Reason(errno);
  // The mode last but for the name: a file made read-only may refuse the
  // other changes to its owner's processes on some file systems.
  if (!change.setMode(mode)) return Reason(errno);
  if (renamed && !RenameWithoutReplacing(path, *renamed)) return Reason(errno);
  change.done();
  return {};
}

OperationOutcome FileAttributes(FileOpDoors& doors, WindowId owner,
                                const OperationRequest& request) {
  OperationOutcome out;
  std::string name = request.filename;
  TrimLeft(kBlanks, TrimRight(kBlanks, name));
  if (name.empty()) {
    ShowNoTarget(doors.desktop, owner);
    return out;
  }
  const std::string path = ResolvePath(request.currentDirectory, name);
  FileInfoQuery query;
  if (!QueryFileInfo(path, query)) {
    Tell(doors.desktop, owner, msg::kCantReadAttributes, path, SystemError{errno});
    return out;
  }
  FileStatus wanted = query.status;
  if (!doors.dialogs.fileInfo(owner, wanted, query.extendedAttributes)) return out;
  if (const std::string why = SetFileInfo(path, query, wanted); !why.empty()) {
    Tell(doors.desktop, owner, msg::kCantSetAttributes, path, why);
    return out;
  }
  out.rescanFiles = out.rescanDirectories = true;
  return out;
}

}  // namespace qx
