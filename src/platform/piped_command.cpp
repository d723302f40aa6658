#include "platform/piped_command.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/child_watch.h"
#include "platform/exit_routines.h"
#include "platform/file_descriptor.h"
#include "platform/process_spawn.h"

namespace qx {

namespace {

constexpr int kStopCheckMs = 100;       // the reader looks for a stop this often
constexpr std::size_t kPiece = std::size_t{1} << 20;
constexpr int kPipeSize = 1 << 20;      // room for the writer while the reader waits
// After a short read the reader lets the output gather this long: a writer
// that writes a few kB at a time would otherwise wake it for every write.
constexpr auto kGatherTime = std::chrono::milliseconds(2);
constexpr ssize_t kShortRead = 256 << 10;

// Reads the pipe to its end on a thread of its own.
class PipeReader {
 public:
  PipeReader(UniqueFd pipe, const std::function<void(std::string_view)>& take)
      : pipe_(std::move(pipe)), take_(take), thread_([this] { run(); }) {}
  ~PipeReader() {
    stop_ = true;
    thread_.join();
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  // Waits up to `ms` for the end of the output.
  bool finished(int ms) {
    std::unique_lock lock(mutex_);
    return ended_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished_; });
  }

 private:
  void run() {
    fcntl(pipe_.get(), F_SETPIPE_SZ, kPipeSize);
    const std::unique_ptr<char[]> buffer(new char[kPiece]);
    while (!stop_) {
      pollfd p{pipe_.get(), POLLIN, 0};
      if (poll(&p, 1, kStopCheckMs) == 0) continue;
      const ssize_t n = read(pipe_.get(), buffer.get(), kPiece);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      take_(std::string_view(buffer.get(), static_cast<std::size_t>(n)));
      if (n < kShortRead) std::this_thread::sleep_for(kGatherTime);
    }
    const std::lock_guard lock(mutex_);
    finished_ = true;
    ended_.notify_all();
  }

  UniqueFd pipe_;
  const std::function<void(std::string_view)>& take_;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool finished_ = false;
  std::thread thread_;  // last: it starts once everything above is made
};

}  // namespace

CommandRun RunCommandProcessorPiped(const ShellCommand& command, Desktop& desktop,
                                    const std::string& directory,
                                    const std::function<void(std::string_view)>& take,
                                    const std::function<void()>& between) {
  CommandRun run;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    run.error = errno;
    return run;
  }
  UniqueFd readEnd(ends[0]);
  std::unique_lock held = HoldExitRoutines();
  SpawnResult spawned;
  {
    const UniqueFd writeEnd(ends[1]);  // the parent's copy closes once the child has its own
    SpawnRequest request{{CommandProcessor(), "-c", command.text()}, {}, {"LC_ALL=C.UTF-8"},
                         directory};
    request.outputFd = writeEnd.get();
    request.endWithQx = true;
    spawned = SpawnInNewSession(request);
  }
  if (spawned.pid < 0) {
    run.error = spawned.error;
    return run;
  }
  // The reader stops when this returns; after a Cancel or a quit the
  // command's group has been ended by then, and with it its output.
  PipeReader reader(std::move(readEnd), take);
  bool childEnded = false;
  return WaitForCommand(spawned.pid, std::move(held), desktop, command.text(), [&](const ChildWatch& child, int ms) {
    const bool endedBefore = childEnded;
    if (!childEnded) childEnded = child.ended(ms);
    const bool done = childEnded && reader.finished(endedBefore ? ms : 0);
    between();
    return done;
  });
}

}  // namespace qx
