#pragma once
// Starting a program apart from QX's terminal: its own session and process
// group, standard input and error output on /dev/null.
#include <sys/types.h>

#include <string>
#include <vector>

namespace qx {

struct SpawnRequest {
  std::vector<std::string> argv;  // argv[0] is searched on PATH when it holds no "/"
  // Standard output: this file, created or truncated with mode 0600; /dev/null when empty.
  std::string outputFile;
  // "NAME=value" entries that replace inherited variables of the same name.
  std::vector<std::string> environment;
  // The program's current directory, entered before anything else, so that a
  // relative outputFile or argv[0] names a file there; QX's own when empty.
  std::string directory;
  // Standard output: this descriptor (the write end of a pipe) instead of
  // outputFile, when not -1.
  int outputFd = -1;
  // Standard input: this descriptor (the read end of a pipe) instead of
  // /dev/null, when not -1.
  int inputFd = -1;
  // The program ends when the thread that started it does (QX ending, even
  // by SIGKILL): for the commands QX waits for or watches. Programs the user
  // starts to work with outlive QX.
  bool endWithQx = false;
  // Descriptors the program keeps (all others are closed on its start), at
  // the same numbers: a lock that must last as long as the program.
  std::vector<int> keptFds = {};
};

struct SpawnResult {
  pid_t pid = -1;  // -1 when nothing was started
  int error = 0;   // errno of the failed start, also of a directory that cannot be entered
};

// Starts the program in a new session, so that it has no controlling terminal
// and its process group id is its pid; with default signal dispositions and
// an empty signal mask, whatever QX itself ignores or blocks.
SpawnResult SpawnInNewSession(const SpawnRequest& request);

}  // namespace qx
