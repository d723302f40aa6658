/*
 * Puts an extraction in place through a staging directory. MakeStagingDirectory creates it inside
 * the target and the archiver writes there. MoveIntoPlace then walks it depth-first with a Placer,
 * renaming each entry to the same relative path below the target, and RemoveStagingDirectory
 * deletes what remains. A Placer stops at the first failure and records it in its PlacedFiles.
 * ExtractedCopy instead finds the single file that one member's extraction made.
 */
#include "contents/staged_extract.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "frame/private_directory.h"

namespace qx {

namespace {

// mkdtemp replaces the six X's and creates the directory with mode 0700.
constexpr const char* kStagingPattern = "/.qx-extract.XXXXXX";

// The names in `dir`, "." and ".." left out.
std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  DIR* stream = opendir(dir.c_str());
  if (!stream) return names;
  while (const dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(stream);
  return names;
}

class Placer {
 public:
  explicit Placer(bool keepSpecial) : keepSpecial_(keepSpecial) {}

  PlacedFiles placed;

  // Moves the entries of `from` into `to`, where `relative` names `to` below the target.
  void moveEntries(const std::string& from, const std::string& to, const std::string& relative) {
    for (const std::string& name : NamesIn(from)) {
      // After the first failed move no further entry is tried at this level or any enclosing one,
      // since each loop checks before each entry.
      if (!placed.failed.empty()) return;
      moveOne(from + "/" + name, to + "/" + name, relative.empty() ? name : relative + "/" + name);
    }
  }

 private:
  void fail(const std::string& relative, int error) {
    placed.failed = relative;
    placed.error = error;
  }

  void moveOne(const std::string& source, const std::string& dest, const std::string& relative) {
    struct stat st;
    if (lstat(source.c_str(), &st) != 0) return fail(relative, errno);
    // Without keepSpecial, character and block devices are counted and left in staging, to be
    // deleted with it.
    if (!keepSpecial_ && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) {
      ++placed.devicesDropped;
      return;
    }
    if (S_ISDIR(st.st_mode)) return moveFolder(source, dest, relative, st);
    // The set-id bits are cleared while the file is still in staging, so it never carries them
    // under its real name.
    if (!keepSpecial_ && S_ISREG(st.st_mode) && (st.st_mode & (S_ISUID | S_ISGID)))
      chmod(source.c_str(), st.st_mode & 0777 & ~(S_ISUID | S_ISGID));
    struct stat there;
    // A non-folder is never put over a folder that is already there; that case is reported as
    // EISDIR.
    if (lstat(dest.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) return fail(relative, EISDIR);
    // rename replaces an existing file or link at dest itself rather than following the link.
    if (rename(source.c_str(), dest.c_str()) != 0) return fail(relative, errno);
    ++placed.moved;
  }

  void moveFolder(const std::string& source, const std::string& dest, const std::string& relative,
                  const struct stat& st) {
    struct stat there;
    bool made = false;
    if (lstat(dest.c_str(), &there) != 0) {
      // A folder new to the target starts at 0700; its mode from the archive is set only after it
      // is filled.
      if (mkdir(dest.c_str(), 0700) != 0) return fail(relative, errno);
      made = true;
    } else if (S_ISLNK(there.st_mode)) {
      return fail(relative, ELOOP);  // a link would lead the files elsewhere
    } else if (!S_ISDIR(there.st_mode)) {
      return fail(relative, ENOTDIR);
    }
    chmod(source.c_str(), 0700);  // its files can leave a folder the archive made read-only
    moveEntries(source, dest, relative);
    // A folder that was already there keeps its own mode and times.
    if (!made) return;
    // The folder gets its mode and time from the archive once its files are in.
    chmod(dest.c_str(), st.st_mode & (keepSpecial_ ? 07777 : 0777));
    // The times are set last because moving entries in would change the folder's modification
    // time.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    utimensat(AT_FDCWD, dest.c_str(), times, AT_SYMLINK_NOFOLLOW);
    ++placed.moved;
  }

  bool keepSpecial_;
};

// Uses lstat, so a link to a folder is not descended into and a link is never counted as a regular
// file.
void RegularFilesBelow(const std::string& dir, std::vector<std::string>& files) {
  for (const std::string& name : NamesIn(dir)) {
    const std::string path = dir + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) RegularFilesBelow(path, files);
    if (S_ISREG(st.st_mode)) files.push_back(path);
  }
}

}  // namespace

std::optional<std::string> MakeStagingDirectory(const std::string& target) {
  std::string path = target + kStagingPattern;
  if (!mkdtemp(path.data())) return std::nullopt;
  return path;
}

void RemoveStagingDirectory(const std::string& staging) {
  // An archive's "./" member may have changed the directory's mode.
  chmod(staging.c_str(), 0700);
  RemoveDirectoryTree(staging);
}

PlacedFiles MoveIntoPlace(const std::string& staging, const std::string& target,
                          bool keepSpecial) {
  Placer placer(keepSpecial);
  placer.moveEntries(staging, target, "");
  return placer.placed;
}

std::optional<std::string> ExtractedCopy(const std::string& staging, const std::string& fileName) {
  const std::string named = staging + "/" + fileName;
  struct stat st;
  // Any entry of that name counts, a folder or a link included.
  if (lstat(named.c_str(), &st) == 0) return named;
  std::vector<std::string> files;
  RegularFilesBelow(staging, files);
  // Zero files, or two or more, leave no single copy to return.
  if (files.size() != 1) return std::nullopt;
  return files.front();
}

}  // namespace qx
