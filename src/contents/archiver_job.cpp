#include "contents/archiver_job.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "filemgr/directory_op.h"
#include "frame/private_directory.h"
#include "frame/user_directories.h"
#include "platform/ended_process.h"
#include "platform/exit_routines.h"
#include "platform/process_spawn.h"

namespace qx {

namespace {

constexpr auto kGraceTime = std::chrono::seconds(3);
constexpr const char* kOutputPrefix = "output.";

}  // namespace

bool PathTaken(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

namespace {

// Asks the archivers of the group to end and gives them the time to remove
// their own temporary files, as zip does on SIGTERM; EndGroup then makes sure.
void EndGroupGracefully(const ChildWatch& child) {
  kill(-child.pid(), SIGTERM);
  const auto until = std::chrono::steady_clock::now() + kGraceTime;
  while (ProcessGroupRunning(child.pid()) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EndGroup(child);
}

// Removes a file or a link, never what a link points to, never a directory.
void RemoveFile(const std::string& path) {
  if (PathTaken(path) && !IsDirectoryItself(path)) unlink(path.c_str());
}

}  // namespace

std::optional<std::string> JobDirectory() {
  const std::string cache = UserCacheDirectory();
  if (cache.empty()) return std::nullopt;
  const std::string jobs = cache + "/jobs";
  MakePrivateDirectory(jobs);
  if (!IsPrivateDirectory(jobs)) return std::nullopt;
  return jobs;
}

namespace {

// The job's output file, opened twice: once to read, once for the archiver
// to write at its own offset. It has no name where the file system allows
// (O_TMPFILE); elsewhere its name ("output.<pid>.XXXXXX", see
// RemoveEndedJobFiles) goes before the archiver starts.
bool OpenOutput(const std::string& jobs, UniqueFd& reading, UniqueFd& writing) {
  reading = UniqueFd(open(jobs.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (reading.valid()) {
    const std::string self = "/proc/self/fd/" + std::to_string(reading.get());
    writing = UniqueFd(open(self.c_str(), O_WRONLY | O_CLOEXEC));
    return writing.valid();
  }
  std::string name = jobs + "/" + kOutputPrefix + std::to_string(getpid()) + ".XXXXXX";
  reading = UniqueFd(mkostemp(name.data(), O_CLOEXEC));
  if (!reading.valid()) return false;
  writing = UniqueFd(open(name.c_str(), O_WRONLY | O_CLOEXEC));
  unlink(name.c_str());
  return writing.valid();
}

}  // namespace

std::unique_ptr<ArchiverJob> ArchiverJob::Start(const std::vector<std::string>& argv,
                                                const std::string& directory, CancelPlan plan,
                                                int& error, const std::vector<int>& keptFds) {
  const std::optional<std::string> jobs = JobDirectory();
  if (!jobs) {
    error = EACCES;
    return nullptr;
  }
  UniqueFd output, archiverOutput;
  if (!OpenOutput(*jobs, output, archiverOutput)) {
    error = errno;
    return nullptr;
  }
  SpawnRequest request{argv, {}, {"LC_ALL=C.UTF-8"}, directory};
  request.outputFd = archiverOutput.get();
  request.endWithQx = true;
  request.keptFds = keptFds;
  // Ending QX between the start and the routine that ends the job still ends it.
  std::unique_lock held = HoldExitRoutines();
  const SpawnResult spawned = SpawnInNewSession(request);
  if (spawned.pid < 0) {
    error = spawned.error;
    return nullptr;
  }
  return std::unique_ptr<ArchiverJob>(
      new ArchiverJob(spawned.pid, std::move(output), std::move(plan)));
}

ArchiverJob::ArchiverJob(pid_t pid, UniqueFd output, CancelPlan plan)
    : child_(pid),
      endAtExit_(std::make_shared<EndGroupAtExit>(pid)),
      output_(std::move(output)),
      plan_(std::move(plan)) {}

ArchiverJob::~ArchiverJob() {
  if (ended_) return;
  // QX ending meanwhile still ends the job; once it has ended by itself, the
  // routine goes before its pid may be reused.
  ReapWhenEnded(child_.pid(), [endAtExit = std::move(endAtExit_)]() mutable { endAtExit.reset(); });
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
  endAtExit_.reset();
  exitCode_ = child_.reap();
  ended_ = true;
  readOutput();
  return true;
}

void ArchiverJob::cancel() {
  if (ended_) return;
  EndGroupGracefully(child_);
  endAtExit_.reset();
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
