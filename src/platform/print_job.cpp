#include "platform/print_job.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/file_descriptor.h"
#include "platform/process_spawn.h"
#include "platform/text_lines.h"

namespace qx {
namespace {

constexpr int kFailHz = 25;
constexpr int kFailMs = 1000;


constexpr std::size_t kErrorsKept = 2048;

struct QuietRun {
  bool succeeded = false;
  std::string errors;  // the first bytes of the command's error output
};

// The first kErrorsKept bytes read from `fd` up to its end; the rest is drained.
std::string ReadKept(int fd) {
  std::string kept;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    kept.append(buffer, std::min(static_cast<std::size_t>(got), kErrorsKept - kept.size()));
  }
  return kept;
}

// Runs the command with no input and output, keeping its error output, and
// waits for it; succeeded when it exits with 0. A command that cannot be found
// is reported by the shell in the same way.
QuietRun RunKeepingErrors(const ShellCommand& command) {
  QuietRun run;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return run;
  const UniqueFd readEnd(ends[0]);
  SpawnResult started;
  {
    const UniqueFd writeEnd(ends[1]);  // closed here once the child has its own copy
    SpawnRequest request;
    // Error output goes where standard output went (the pipe), standard output to nothing.
    request.argv = {"/bin/sh", "-c", "exec 2>&1 >/dev/null\n" + command.text()};
    request.directory = "/";
    request.outputFd = writeEnd.get();
    started = SpawnInNewSession(request);
  }
  if (started.pid < 0) return run;
  run.errors = ReadKept(readEnd.get());
  int status = 0;
  while (waitpid(started.pid, &status, 0) < 0)
    if (errno != EINTR) return run;
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Trailing line ends and blanks of `text` dropped.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

bool DefaultPrinterAccepts(std::string_view lpstatOutput) {
  constexpr std::string_view kDefault = "system default destination: ";
  std::string name;
  ForEachLine(lpstatOutput, [&](std::string_view line) {
    if (line.starts_with(kDefault)) name = line.substr(kDefault.size());
  });
  if (name.empty()) return false;
  const std::string accepting = name + " accepting requests";
  bool accepts = false;
  ForEachLine(lpstatOutput, [&](std::string_view line) {
    if (line.starts_with(accepting)) accepts = true;
  });
  return accepts;
}

bool PrinterAcceptsJobs() {
  // lpstat reads no files of the current directory; its words are fixed.
  FILE* pipe = popen("cd / && LC_ALL=C lpstat -d -a 2>/dev/null", "r");
  if (!pipe) return false;
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  pclose(pipe);
  return DefaultPrinterAccepts(output);
}

bool PrinterReady(bool runningAsShell) { return !runningAsShell || PrinterAcceptsJobs(); }

ShellCommand PrintCommandFor(const std::string& command, const std::string& path) {
  return ShellCommand::FromUser(command)
      .addUserText("-o document-format=text/plain")
      .addWord(path);
}

void PrintOneFile(const PrintSetup& setup, const std::string& path, PrintTones& tones) {
  if (path.empty()) return tones.tone(kFailHz, kFailMs);
  if (setup.runningAsShell && !PrinterAcceptsJobs()) return tones.tone(kFailHz, kFailMs);
  // Only a readable regular file goes to the printer; an empty one sends nothing.
  const UniqueFd file = OpenForReading(path);
  struct stat info {};
  if (!file.valid() || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
    return tones.tone(kFailHz, kFailMs);
  if (info.st_size == 0) return;
  const QuietRun run = RunKeepingErrors(PrintCommandFor(setup.command, path));
  if (run.succeeded) return;
  tones.tone(kFailHz, kFailMs);
  const std::string errors = Trimmed(run.errors);
  if (!errors.empty()) tones.commandFailed(path, errors);
}

}  // namespace qx
