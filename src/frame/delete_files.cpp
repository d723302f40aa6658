/*
 * Deletes files either by wildcard or by one exact name. DeleteMatching splits the pattern at its
 * last slash into a directory and a mask, collects every matching name first, and then unlinks
 * those that are regular files or symbolic links. DeleteFormatted unlinks a single name and hands
 * back the errno of a failure.
 */
#include "frame/delete_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "frame/mask_match.h"

namespace qx {

namespace {

bool IsOrdinary(const std::string& path) {
  struct stat st;
  // lstat judges a link itself rather than its target, so a link to a directory is still deleted.
  return lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

// Names in `directory` that fit `mask`, gathered before anything is deleted.
std::vector<std::string> MatchingNames(const std::string& directory, const std::string& mask) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // The leading-dot test also skips "." and "..".
    if (name[0] != '.' && MatchMask(name, mask)) names.push_back(name);
  }
  closedir(dir);
  return names;
}

}  // namespace

int DeleteMatching(const std::string& pattern) {
  if (pattern.empty() || pattern.size() > kMaxDeletePath) return -1;
  const std::size_t slash = pattern.rfind('/');
  const std::string directory = slash == std::string::npos ? "./" : pattern.substr(0, slash + 1);
  const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  for (const std::string& name : MatchingNames(directory, mask)) {
    const std::string path = directory + name;
    // The result of unlink is ignored, so a file that cannot be deleted is passed over.
    if (IsOrdinary(path)) unlink(path.c_str());
  }
  return 0;
}

int DeleteFormatted(const std::string& name) {
  if (name.size() > kMaxDeletePath) return ENAMETOOLONG;
  return unlink(name.c_str()) == 0 ? 0 : errno;
}

}  // namespace qx
