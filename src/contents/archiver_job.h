#pragma once
// An archiver command that builds or converts an archive, run apart from the
// windows: its output is read as it comes for the progress, and a Cancel ends
// its whole process group and removes the half-built archive.
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contents/archiver_progress.h"
#include "platform/child_watch.h"
#include "platform/file_descriptor.h"

namespace qx {

// What a Cancel removes.
struct CancelPlan {
  // The files the command was making; removed unless one of `sources` is gone
  // by then (the archiver had finished and begun to remove what it packed, so
  // the archive holds what is no longer anywhere else).
  std::vector<std::string> halfBuilt;
  std::vector<std::string> sources;
  // Removed whatever happened: the command's own working files and directories.
  std::vector<std::string> leftovers;
};

// Whether something (a link counts, even a dangling one) is at `path`.
bool PathTaken(const std::string& path);

// The private directory for the output of running archivers and for
// conversions: "$XDG_CACHE_HOME/qx/jobs", mode 0700. None when it cannot be made ours.
std::optional<std::string> JobDirectory();

class ArchiverJob {
 public:
  // Starts `argv` in `directory` in a session of its own, standard output to
  // a file of the job directory that only this job reads (it has no name).
  // The job's process group ends when QX does, by exit, SIGTERM or SIGHUP,
  // and the command itself with QX even when it is killed. `keptFds` stay
  // open in the command. None, with `error` set to the errno, when nothing
  // started.
  static std::unique_ptr<ArchiverJob> Start(const std::vector<std::string>& argv,
                                            const std::string& directory, CancelPlan plan,
                                            int& error, const std::vector<int>& keptFds = {});
  // A job still running goes on by itself, until QX ends; it is reaped when it ends.
  ~ArchiverJob();
  ArchiverJob(const ArchiverJob&) = delete;
  ArchiverJob& operator=(const ArchiverJob&) = delete;

  // Reads what the command printed, waiting up to `ms` for its end. True once
  // it has ended (or was cancelled).
  bool poll(int ms = 0);
  // Ends the command's process group and removes what the plan says.
  void cancel();

  bool ended() const { return ended_; }
  bool cancelled() const { return cancelled_; }
  // The exit code once ended; -1 after a signal.
  int exitCode() const { return exitCode_; }
  const ProgressReader& progress() const { return progress_; }

 private:
  ArchiverJob(pid_t pid, UniqueFd output, CancelPlan plan);
  void readOutput();

  ChildWatch child_;
  std::shared_ptr<EndGroupAtExit> endAtExit_;  // none once the job has been reaped
  UniqueFd output_;
  CancelPlan plan_;
  ProgressReader progress_;
  bool ended_ = false;
  bool cancelled_ = false;
  int exitCode_ = -1;
};

}  // namespace qx
