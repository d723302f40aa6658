#include "platform/process_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/file_descriptor.h"
#include "platform/path_search.h"

extern char** environ;

namespace qx {

namespace {

// What the started program receives when its ending parent goes: it may
// still remove its own temporary files, as the archivers do.
constexpr int kParentEndedSignal = SIGTERM;

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

// The inherited environment with the request's entries put in place of their namesakes.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  std::vector<std::string> merged;
  for (char** e = environ; *e; ++e) {
    const std::string_view name = NameOf(*e);
    const bool replaced = std::any_of(overrides.begin(), overrides.end(),
                                      [name](const std::string& o) { return NameOf(o) == name; });
    if (!replaced) merged.emplace_back(*e);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Everything the child needs, made before the fork: between the fork and the
// exec the child of a threaded process may only make async-signal-safe calls,
// and so allocates nothing.
struct ChildPlan {
  std::string program;
  std::vector<std::string> argv;
  std::vector<std::string> env;
  std::vector<char*> argvPointers;
  std::vector<char*> envPointers;
  const char* directory = nullptr;
  const char* outputFile = nullptr;
  int outputFd = -1;
  int inputFd = -1;
  pid_t parent = 0;
  bool endWithParent = false;
  const std::vector<int>* keptFds = nullptr;
  int report = -1;  // where a failure's errno goes; closed on a successful exec
};

[[noreturn]] void Fail(const ChildPlan& plan) {
  const int error = errno;
  [[maybe_unused]] const ssize_t ignored = write(plan.report, &error, sizeof error);
  _exit(127);
}

bool PutOn(int fd, int target) { return fd == target || dup2(fd, target) == target; }

bool OpenOn(const char* path, int flags, int target) {
  const int fd = open(path, flags | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool put = PutOn(fd, target);
  if (fd != target) close(fd);
  return put && fcntl(target, F_SETFD, 0) == 0;
}

// A pipe's end that sits on 0, 1 or 2 itself, moved above them so that putting
// the other standard files in place cannot close it.
int AboveStandardFiles(const ChildPlan& plan, int fd) {
  if (fd < 0 || fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (moved < 0) Fail(plan);
  return moved;
}

bool PutOnKept(int fd, int target) { return PutOn(fd, target) && fcntl(target, F_SETFD, 0) == 0; }

void SetUpStandardFiles(const ChildPlan& plan) {
  const int input = AboveStandardFiles(plan, plan.inputFd);
  const int output = AboveStandardFiles(plan, plan.outputFd);
  if (input >= 0 ? !PutOnKept(input, 0) : !OpenOn("/dev/null", O_RDONLY, 0)) Fail(plan);
  if (output >= 0 ? !PutOnKept(output, 1)
                  : !OpenOn(plan.outputFile, O_WRONLY | O_CREAT | O_TRUNC, 1))
    Fail(plan);
  if (!OpenOn("/dev/null", O_WRONLY, 2)) Fail(plan);
}

[[noreturn]] void RunChild(const ChildPlan& plan) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &standard, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (setsid() < 0) Fail(plan);
  if (plan.endWithParent) {
    if (prctl(PR_SET_PDEATHSIG, kParentEndedSignal) != 0) Fail(plan);
    if (getppid() != plan.parent) _exit(127);  // it ended before the line was set
  }
  if (plan.directory && chdir(plan.directory) != 0) Fail(plan);
  SetUpStandardFiles(plan);
  for (const int fd : *plan.keptFds)
    if (fcntl(fd, F_SETFD, 0) != 0) Fail(plan);
  execve(plan.program.c_str(), plan.argvPointers.data(), plan.envPointers.data());
  Fail(plan);
}

// The program to start: argv[0] as it is when it names a directory, else the
// first on PATH (a name found nowhere is left as it is, to fail as ENOENT).
std::string ProgramFor(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  return FindProgramOnPath(name).value_or(name);
}

// The errno the child reported before its exec, 0 when the exec happened.
int ReportedError(int report) {
  int error = 0;
  ssize_t got;
  do got = read(report, &error, sizeof error);
  while (got < 0 && errno == EINTR);
  return got == sizeof error ? error : 0;
}

}  // namespace

SpawnResult SpawnInNewSession(const SpawnRequest& request) {
  if (request.argv.empty()) return {-1, EINVAL};
  ChildPlan plan;
  plan.program = ProgramFor(request.argv[0]);
  plan.argv = request.argv;
  plan.env = MergedEnvironment(request.environment);
  plan.argvPointers = PointersTo(plan.argv);
  plan.envPointers = PointersTo(plan.env);
  plan.directory = request.directory.empty() ? nullptr : request.directory.c_str();
  plan.outputFile = request.outputFile.empty() ? "/dev/null" : request.outputFile.c_str();
  plan.outputFd = request.outputFd;
  plan.inputFd = request.inputFd;
  plan.parent = getpid();
  plan.endWithParent = request.endWithQx;
  plan.keptFds = &request.keptFds;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return {-1, errno};
  const UniqueFd reportIn(ends[0]);
  plan.report = ends[1];
  const pid_t pid = fork();
  if (pid == 0) RunChild(plan);
  const int forkError = errno;
  close(ends[1]);
  if (pid < 0) return {-1, forkError};
  if (const int error = ReportedError(reportIn.get())) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return {-1, error};
  }
  return {pid, 0};
}

}  // namespace qx
