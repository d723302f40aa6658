#include "filemgr/transfer_record.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <vector>

#include "filemgr/directory_op.h"
#include "filemgr/transfer_file.h"
#include "frame/atomic_file.h"
#include "frame/user_directories.h"
#include "platform/file_descriptor.h"
#include "platform/write_all.h"

namespace qx {
namespace {

constexpr char kPartsRecord[] = "parts.";
constexpr char kMoveRecord[] = "dirmove.";
constexpr char kCopying[] = "copying";
constexpr char kRemoving[] = "removing";

// The record directory, made when missing; false unless it is a directory
// of this user's, not a link, that no one else may enter.
bool RecordDirectoryReady() {
  const std::string dir = TransferRecordDirectory();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
    return false;
  return (st.st_mode & 077) == 0 || chmod(dir.c_str(), 0700) == 0;
}

std::string RecordPath(const char* kind, pid_t pid) {
  return TransferRecordDirectory() + "/" + kind + std::to_string(pid);
}

// The fields of a record, each ended by a NUL: a path may hold any other byte.
std::vector<std::string> ReadFields(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> fields;
  for (std::size_t at = 0, end; (end = text.find('\0', at)) != std::string::npos; at = end + 1)
    fields.push_back(text.substr(at, end - at));
  return fields;
}

// Only ESRCH says a process has ended; a pid in use by anyone is left alone.
bool Ended(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

bool IsDirectoryAt(const std::string& path, const std::string& device, const std::string& inode) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         std::to_string(st.st_dev) == device && std::to_string(st.st_ino) == inode;
}

void RemoveTree(const std::string& path) {
  WipeDirectory(path);
  rmdir(path.c_str());
}

// The named partial copies process `pid` made in the directories it noted.
void RemoveParts(pid_t pid, const std::string& record) {
  const std::string prefix = PartFileName(pid);
  for (const std::string& directory : ReadFields(record)) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) continue;
    while (const dirent* entry = readdir(dir)) {
      struct stat st;
      if (std::string_view(entry->d_name).starts_with(prefix) &&
          fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
  }
}

// A directory move cut short: its incomplete copy goes, or, once the copy
// was whole, the rest of its source. Each side goes only while the other is
// still there: the user may have finished or undone the move by hand since.
void FinishMove(const std::string& record) {
  const std::vector<std::string> f = ReadFields(record);
  if (f.size() != 5) return;
  const std::string &stage = f[0], &from = f[1], &to = f[2];
  if (stage == kCopying && f[4] == "0")
    rmdir(to.c_str());  // made before it was recorded: empty, or someone else's
  else if (stage == kCopying && IsDirectoryAt(to, f[3], f[4]) && IsDirectoryItself(from))
    RemoveTree(to);
  else if (stage == kRemoving && IsDirectoryAt(from, f[3], f[4]) && IsDirectoryItself(to))
    RemoveTree(from);
}

}  // namespace

std::string TransferRecordDirectory() { return UserStateDirectory() + "/transfers"; }

void NotePartDirectory(const std::string& directory) {
  static std::mutex mutex;
  static std::set<std::string> noted;
  static pid_t notedBy = 0;  // a forked child notes for itself
  const std::lock_guard lock(mutex);
  if (notedBy != getpid()) {
    if (notedBy == 0) std::atexit([] { unlink(RecordPath(kPartsRecord, getpid()).c_str()); });
    noted.clear();
    notedBy = getpid();
  }
  if (noted.contains(directory) || !RecordDirectoryReady()) return;
  const UniqueFd out(open(RecordPath(kPartsRecord, getpid()).c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.valid() && WriteAll(out.get(), std::string_view(directory.c_str(), directory.size() + 1)))
    noted.insert(directory);
}

DirectoryMoveRecord::DirectoryMoveRecord(const std::string& from, const std::string& to)
    : path_(RecordPath(kMoveRecord, getpid())), from_(from), to_(to) {
  if (RecordDirectoryReady()) write(kCopying, 0, 0);
}

DirectoryMoveRecord::~DirectoryMoveRecord() { unlink(path_.c_str()); }

void DirectoryMoveRecord::copying(dev_t device, ino_t inode) { write(kCopying, device, inode); }

void DirectoryMoveRecord::removing(dev_t device, ino_t inode) { write(kRemoving, device, inode); }

void DirectoryMoveRecord::write(const char* stage, dev_t device, ino_t inode) {
  std::string text;
  for (const std::string& field :
       {std::string(stage), from_, to_, std::to_string(device), std::to_string(inode)})
    text += field + '\0';
  WriteFileAtomic(path_, text);
}

void FinishInterruptedTransfers() {
  const std::string directory = TransferRecordDirectory();
  DIR* dir = opendir(directory.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  for (const std::string& name : names) {
    const bool parts = name.starts_with(kPartsRecord), move = name.starts_with(kMoveRecord);
    if (!parts && !move) continue;
    const std::string pid = name.substr(name.find('.') + 1);
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
      continue;
    if (!Ended(std::stoi(pid))) continue;
    const std::string record = directory + "/" + name;
    if (parts)
      RemoveParts(std::stoi(pid), record);
    else
      FinishMove(record);
    unlink(record.c_str());
  }
  // A move killed while it wrote its record's next stage leaves the new text
  // named beside the record.
  RemoveLeftOverTemporaries(RecordPath(kMoveRecord, 0));
}

}  // namespace qx
