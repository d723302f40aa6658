#include "contents/ended_jobs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <vector>

#include "contents/archiver_job.h"
#include "contents/conversion.h"
#include "frame/private_directory.h"
#include "platform/ended_process.h"
#include "platform/file_descriptor.h"

namespace qx {

namespace {

constexpr std::size_t kMkstempLetters = 6;  // the "XXXXXX" of mkostemp
constexpr std::size_t kMaxNumberDigits = 9;

// The number in "<prefix><n><suffix>", or 0 when `name` is not of that form.
long NumberIn(std::string_view name, std::string_view prefix, std::string_view suffix) {
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix))
    return 0;
  const std::string_view number =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (number.size() > kMaxNumberDigits ||
      number.find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  return std::stol(std::string(number));
}

// "output.<pid>.XXXXXX" of a process that has ended.
bool IsEndedOutput(std::string_view name) {
  constexpr std::string_view kPrefix = "output.";
  if (!name.starts_with(kPrefix)) return false;
  name.remove_prefix(kPrefix.size());
  const std::size_t dot = name.find('.');
  return dot != std::string_view::npos && name.size() - dot - 1 == kMkstempLetters &&
         IsEndedProcessId(name.substr(0, dot));
}

// The conversion script at `path`, locked, when no running process holds its
// lock any more (it is kept while the script and its directory go); none else.
UniqueFd LockIfEnded(const std::string& path) {
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.valid() && flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return fd;
  return UniqueFd();
}

std::vector<std::string> NamesIn(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  return names;
}

}  // namespace

void RemoveEndedJobFiles(const std::string& jobDirectory) {
  if (!IsPrivateDirectory(jobDirectory)) return;
  for (const std::string& name : NamesIn(jobDirectory)) {
    const std::string path = jobDirectory + "/" + name;
    if (IsEndedOutput(name)) {
      unlink(path.c_str());
    } else if (const long n = NumberIn(name, "AT$$", ".sh")) {
      const ConversionFiles files = FilesForConversion(jobDirectory, n);
      if (const UniqueFd held = LockIfEnded(path); held.valid()) {
        RemoveDirectoryTree(files.directory);
        unlink(path.c_str());
      }
    } else if (const long cv = NumberIn(name, "CV", ".$")) {
      // The script comes first and goes last: a directory without it is litter.
      if (!PathTaken(FilesForConversion(jobDirectory, cv).script)) RemoveDirectoryTree(path);
    }
  }
}

}  // namespace qx
