#include "app/unlock_password.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/exit_routines.h"

namespace qx {

namespace {

// Longer than any password, so that a long one is refused, not cut.
constexpr std::size_t kLineMax = 64;

// One line from `fd`, without its line break; nothing at once at its end.
std::optional<std::string> ReadLine(int fd) {
  std::string line;
  char c = 0;
  ssize_t got = 0;
  while (line.size() < kLineMax && (got = read(fd, &c, 1)) == 1 && c != '\n') line += c;
  if (line.empty() && got != 1) return std::nullopt;
  return line;
}

std::optional<std::string> AskOnTerminal() {
  std::fputs("QX password: ", stderr);
  std::fflush(stderr);
  termios before {};
  const bool quiet = tcgetattr(STDIN_FILENO, &before) == 0;
  if (quiet) {
    // Echo comes back also when Ctrl+C or a kill ends QX at the prompt.
    AddExitRoutine("TerminalEcho", [before] { tcsetattr(STDIN_FILENO, TCSAFLUSH, &before); });
    termios hidden = before;
    hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
  }
  std::optional<std::string> typed = ReadLine(STDIN_FILENO);
  if (quiet) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
    RemoveExitRoutine("TerminalEcho");
  }
  std::fputc('\n', stderr);
  return typed;
}

}  // namespace

std::optional<std::string> ReadUnlockPassword() {
  if (isatty(STDIN_FILENO)) return AskOnTerminal();
  struct stat st {};
  if (fstat(STDIN_FILENO, &st) != 0 || !S_ISFIFO(st.st_mode)) return std::nullopt;
  std::optional<std::string> handed = ReadLine(STDIN_FILENO);
  const int empty = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (empty >= 0) {
    dup2(empty, STDIN_FILENO);
    close(empty);
  }
  return handed;
}

void WipeArguments(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) std::memset(argv[i], 0, std::strlen(argv[i]));
}

}  // namespace qx
