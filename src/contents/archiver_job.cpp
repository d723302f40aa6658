#include "contents/archiver_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "frame/private_directory.h"
#include "frame/user_directories.h"
#include "platform/process_spawn.h"

namespace qx {

namespace {

bool IsDirectoryItself(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool PathTaken(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

namespace {

// Removes a file or a link, never what a link points to, never a directory.
void RemoveFile(const std::string& path) {
  if (PathTaken(path) && !IsDirectoryItself(path)) unlink(path.c_str());
}

}  // namespace

std::optional<std::string> JobDirectory() {
  const std::string cache = UserCacheDirectory();
  std::error_code ignored;
  std::filesystem::create_directories(cache, ignored);
  const std::string jobs = cache + "/jobs";
  MakePrivateDirectory(jobs);
  if (!IsPrivateDirectory(jobs)) return std::nullopt;
  return jobs;
}

std::unique_ptr<ArchiverJob> ArchiverJob::Start(const std::vector<std::string>& argv,
                                                const std::string& directory, CancelPlan plan,
                                                int& error) {
  const std::optional<std::string> jobs = JobDirectory();
  if (!jobs) {
    error = EACCES;
    return nullptr;
  }
  std::string outputFile = *jobs + "/output.XXXXXX";
  UniqueFd output(mkostemp(outputFile.data(), O_CLOEXEC));
  if (!output.valid()) {
    error = errno;
    return nullptr;
  }
  // The child has opened the file by the time the spawn returns: the name
  // can go, the output stays readable through our descriptor.
  const SpawnResult spawned =
      SpawnInNewSession({argv, outputFile, {"LC_ALL=C.UTF-8"}, directory});
  unlink(outputFile.c_str());
  if (spawned.pid < 0) {
    error = spawned.error;
    return nullptr;
  }
  return std::unique_ptr<ArchiverJob>(
      new ArchiverJob(spawned.pid, std::move(output), std::move(plan)));
}

ArchiverJob::ArchiverJob(pid_t pid, UniqueFd output, CancelPlan plan)
    : child_(pid), output_(std::move(output)), plan_(std::move(plan)) {}

ArchiverJob::~ArchiverJob() {
  if (!ended_) ReapWhenEnded(child_.pid());
}

void ArchiverJob::readOutput() {
  char buffer[65536];
  ssize_t got;
  while ((got = read(output_.get(), buffer, sizeof buffer)) > 0)
    progress_.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
}

bool ArchiverJob::poll(int ms) {
  if (ended_) return true;
  readOutput();
  if (!child_.ended(ms)) return false;
  exitCode_ = child_.reap();
  ended_ = true;
  readOutput();
  return true;
}

void ArchiverJob::cancel() {
  if (ended_) return;
  EndGroup(child_);
  exitCode_ = child_.reap();
  ended_ = cancelled_ = true;
  readOutput();
  bool sourcesThere = true;
  for (const std::string& source : plan_.sources) sourcesThere = sourcesThere && PathTaken(source);
  if (sourcesThere)
    for (const std::string& file : plan_.halfBuilt) RemoveFile(file);
  for (const std::string& leftover : plan_.leftovers) {
    if (IsDirectoryItself(leftover))
      RemoveDirectoryTree(leftover);
    else
      RemoveFile(leftover);
  }
}

}  // namespace qx
