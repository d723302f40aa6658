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

constexpr const char* kAttributeName = "user.qx.attributes";
constexpr std::uint32_t kKeptInAttribute = FILESTATUS3::kSystem | FILESTATUS3::kArchived;
constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;

std::uint16_t PackDate(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - kFirstYear) << 9) | (month << 5) | day);
}

std::uint16_t PackTime(int hour, int minute, int second) {
  return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// The packed local date and time of `t`, held within the years the record
// can carry.
void Stamp(std::time_t t, std::uint16_t& date, std::uint16_t& time) {
  std::tm local{};
  localtime_r(&t, &local);
  const int year = local.tm_year + 1900;
  if (year < kFirstYear) {
    date = PackDate(kFirstYear, 1, 1);
    time = 0;
  } else if (year > kLastYear) {
    date = PackDate(kLastYear, 12, 31);
    time = PackTime(23, 59, 58);
  } else {
    date = PackDate(year, local.tm_mon + 1, local.tm_mday);
    time = PackTime(local.tm_hour, local.tm_min, local.tm_sec);
  }
}

// The moment a packed local date and time name; nothing for one the calendar
// does not have (31 February, minute 61, an hour skipped by daylight saving).
std::optional<std::time_t> MomentOf(std::uint16_t date, std::uint16_t time) {
  std::tm wanted{};
  wanted.tm_year = (date >> 9) + kFirstYear - 1900;
  wanted.tm_mon = ((date >> 5) & 15) - 1;
  wanted.tm_mday = date & 31;
  wanted.tm_hour = time >> 11;
  wanted.tm_min = (time >> 5) & 63;
  wanted.tm_sec = (time & 31) * 2;
  wanted.tm_isdst = -1;
  std::tm made = wanted;
  const std::time_t moment = std::mktime(&made);
  if (moment == -1 || made.tm_year != wanted.tm_year || made.tm_mon != wanted.tm_mon ||
      made.tm_mday != wanted.tm_mday || made.tm_hour != wanted.tm_hour ||
      made.tm_min != wanted.tm_min || made.tm_sec != wanted.tm_sec)
    return std::nullopt;
  return moment;
}

std::uint32_t Clamped(std::uintmax_t n) {
  return n > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(n);
}

// The system and archived bits kept for `path`; nothing where the file
// system keeps no user attributes.
std::optional<std::uint32_t> KeptBits(const std::string& path) {
  char value[16] = {};
  const ssize_t n = getxattr(path.c_str(), kAttributeName, value, sizeof value - 1);
  if (n >= 0) return static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) & kKeptInAttribute;
  if (errno == ENODATA) return 0u;
  return std::nullopt;
}

bool KeepBits(const std::string& path, std::uint32_t bits) {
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
  AttributeChange(const std::string& path, const struct stat& before, std::uint32_t keptBefore)
      : path_(path), before_(before), keptBefore_(keptBefore) {}
  ~AttributeChange() {
    if (done_) return;
    if (modeChanged_) chmod(path_.c_str(), before_.st_mode & 07777);
    if (timeChanged_) {
      const timespec times[2] = {{0, UTIME_OMIT}, before_.st_mtim};
      utimensat(AT_FDCWD, path_.c_str(), times, 0);
    }
    if (keptChanged_) KeepBits(path_, keptBefore_);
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
  bool setKept(std::uint32_t bits) {
    if (bits == keptBefore_) return true;
    return (keptChanged_ = KeepBits(path_, bits));
  }
  void done() { done_ = true; }

 private:
  const std::string& path_;
  const struct stat& before_;
  std::uint32_t keptBefore_;
  bool modeChanged_ = false, timeChanged_ = false, keptChanged_ = false, done_ = false;
};

}  // namespace

FileInfoFields UnpackFileInfo(const FILESTATUS3& status) {
  FileInfoFields f;
  f.year = (status.lastWriteDate >> 9) + kFirstYear;
  f.month = (status.lastWriteDate >> 5) & 15;
  f.day = status.lastWriteDate & 31;
  f.hour = status.lastWriteTime >> 11;
  f.minute = (status.lastWriteTime >> 5) & 63;
  f.second = (status.lastWriteTime & 31) * 2;
  f.readOnly = status.attributes & FILESTATUS3::kReadOnly;
  f.hidden = status.attributes & FILESTATUS3::kHidden;
  f.system = status.attributes & FILESTATUS3::kSystem;
  f.archived = status.attributes & FILESTATUS3::kArchived;
  return f;
}

void PackFileInfo(const FileInfoFields& f, FILESTATUS3& status) {
  const auto bits = [](std::uint16_t word, int shift, int width, int value) {
    const int mask = ((1 << width) - 1) << shift;
    return static_cast<std::uint16_t>((word & ~mask) | ((value << shift) & mask));
  };
  std::uint16_t& date = status.lastWriteDate;
  date = bits(bits(bits(date, 9, 7, f.year - kFirstYear), 5, 4, f.month), 0, 5, f.day);
  std::uint16_t& time = status.lastWriteTime;
  time = bits(bits(bits(time, 11, 5, f.hour), 5, 6, f.minute), 0, 5, f.second / 2);
  const auto flag = [&](std::uint32_t bit, bool on) {
    status.attributes = on ? status.attributes | bit : status.attributes & ~bit;
  };
  flag(FILESTATUS3::kReadOnly, f.readOnly);
  flag(FILESTATUS3::kHidden, f.hidden);
  flag(FILESTATUS3::kSystem, f.system);
  flag(FILESTATUS3::kArchived, f.archived);
}

bool QueryFileInfo(const std::string& path, FileInfoQuery& query) {
  query = {};
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return false;
  FILESTATUS3& s = query.status;
  // The inode's last change stands for the creation, which stat does not give.
  Stamp(st.st_ctime, s.creationDate, s.creationTime);
  Stamp(st.st_atime, s.lastAccessDate, s.lastAccessTime);
  Stamp(st.st_mtime, s.lastWriteDate, s.lastWriteTime);
  s.fileSize = Clamped(static_cast<std::uintmax_t>(st.st_size));
  s.allocatedSize = Clamped(static_cast<std::uintmax_t>(st.st_blocks) * 512);
  if (!(st.st_mode & S_IWUSR)) s.attributes |= FILESTATUS3::kReadOnly;
  if (const std::string name = SplitLastName(path).second; !IsDotName(name) && name[0] == '.')
    s.attributes |= FILESTATUS3::kHidden;
  if (S_ISDIR(st.st_mode)) s.attributes |= FILESTATUS3::kDirectory;
  const auto kept = KeptBits(path);
  query.extendedAttributes = kept.has_value();
  s.attributes |= kept.value_or(0);
  return true;
}

bool SetFileInfo(const std::string& path, const FileInfoQuery& before, const FILESTATUS3& wanted) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  const FILESTATUS3& old = before.status;
  std::optional<std::time_t> moment;
  if (wanted.lastWriteDate != old.lastWriteDate || wanted.lastWriteTime != old.lastWriteTime) {
    moment = MomentOf(wanted.lastWriteDate, wanted.lastWriteTime);
    if (!moment) return false;
  }
  const bool hidden = wanted.attributes & FILESTATUS3::kHidden;
  std::optional<std::string> renamed;
  if (hidden != bool(old.attributes & FILESTATUS3::kHidden)) {
    renamed = RenamedFor(path, hidden);
    if (!renamed) return false;
  }
  const std::uint32_t keptBefore = old.attributes & kKeptInAttribute;
  const std::uint32_t kept =
      before.extendedAttributes ? wanted.attributes & kKeptInAttribute : keptBefore;
  const mode_t mode = wanted.attributes & FILESTATUS3::kReadOnly ? (st.st_mode & 07777 & ~S_IWUSR)
                                                                 : (st.st_mode & 07777) | S_IWUSR;
  AttributeChange change(path, st, keptBefore);
  if (!change.setKept(kept)) return false;
  if (moment && !change.setLastWrite(*moment)) return false;
  // The mode last but for the name: a file made read-only may refuse the
  // other changes to its owner's processes on some file systems.
  if (!change.setMode(mode)) return false;
  if (renamed && !RenameWithoutReplacing(path, *renamed)) return false;
  change.done();
  return true;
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
    Tell(doors.desktop, owner, msg::kCantReadAttributes);
    return out;
  }
  FILESTATUS3 wanted = query.status;
  if (!doors.dialogs.fileInfo(owner, wanted, query.extendedAttributes)) return out;
  if (!SetFileInfo(path, query, wanted)) {
    Tell(doors.desktop, owner, msg::kCantSetAttributes);
    return out;
  }
  out.rescanFiles = out.rescanDirectories = true;
  return out;
}

}  // namespace qx
