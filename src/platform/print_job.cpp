#include "platform/print_job.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_descriptor.h"
#include "platform/process_spawn.h"

namespace qx {
namespace {

constexpr int kFailHz = 25;
constexpr int kFailMs = 1000;

// The lines of `text`, one at a time.
template <class Each>
void ForEachLine(std::string_view text, Each each) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    each(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// Runs the command with no input or output and waits for it; true when it
// exits with 0.
bool RunQuietly(const ShellCommand& command) {
  SpawnRequest request;
  request.argv = {"/bin/sh", "-c", command.text()};
  request.directory = "/";
  const SpawnResult started = SpawnInNewSession(request);
  if (started.pid < 0) return false;
  int status = 0;
  while (waitpid(started.pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
  if (!RunQuietly(PrintCommandFor(setup.command, path))) tones.tone(kFailHz, kFailMs);
}

}  // namespace qx
