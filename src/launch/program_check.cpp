/*
 * Finds a command's program and decides whether it can be started. SplitCommandLine takes the
 * program word out of the command with shell-like quoting. FindProgram resolves that word against
 * a directory or PATH. CheckProgram combines the two with a program-type query and an
 * execute-permission test to produce a status, and CheckProgramVerbose also reports each failure
 * to the user. The other predicates sort files into runnable programs and command scripts for the
 * master window's default action.
 */
#include "launch/program_check.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "frame/text_helpers.h"
#include "platform/file_descriptor.h"

namespace qx {

namespace {


// A regular file the user may execute, of a type that can start here.
bool MayRun(const std::string& path, ProgramType type) {
  // All three tests must pass: a regular file, execute permission from access, and a type
  // IsRunnableType accepts.
  return IsRegularFile(path) && access(path.c_str(), X_OK) == 0 && IsRunnableType(type);
}

// Inside double quotes a backslash escapes only these, as in the shell.
constexpr std::string_view kDoubleQuoteEscapes = "\"\\$`";

// The closing quote of the double-quoted part opened at `open`, if any.
std::size_t DoubleQuoteEnd(std::string_view text, std::size_t open) {
  // The scan starts after the opening quote, and a backslash skips whatever follows it. For the
  // text "a\"b" with the opening quote at 0, index 2 is the backslash, index 3 is skipped, and 5
  // is returned.
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '\\')
      ++i;
    else if (text[i] == '"')
      return i;
  }
  // An unclosed part gives npos, and SplitCommandLine then keeps the quote as an ordinary
  // character.
  return std::string_view::npos;
}

std::string Unescaped(std::string_view quoted) {
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    // A backslash is dropped only before one of kDoubleQuoteEscapes: \$ becomes $, while \n keeps
    // both characters.
    if (quoted[i] == '\\' && i + 1 < quoted.size() &&
        kDoubleQuoteEscapes.find(quoted[i + 1]) != std::string_view::npos)
      ++i;
    out += quoted[i];
  }
  return out;
}

}  // namespace

std::string AbsoluteName(const std::string& name, const std::string& directory) {
  // An absolute name is only normalized, for example "/usr/./bin/../bin/ls" becomes "/usr/bin/ls".
  if (name.starts_with("/")) return std::filesystem::path(name).lexically_normal().string();
  const std::string base = directory.empty() ? CurrentDirectory() : directory;
  // A removed current directory must not turn the name into one below "/".
  if (base.empty()) return "./" + std::filesystem::path(name).lexically_normal().string();
  // For example, the name "bin/../run" with the directory "/home/u" gives "/home/u/run".
  return std::filesystem::path(base + "/" + name).lexically_normal().string();
}

CommandWords SplitCommandLine(std::string_view text) {
  std::size_t at = SkipChars(kBlanks, text);
  CommandWords words;
  // The loop stops at the first blank or tab outside quotes, so quoted parts can hold blanks
  // inside the program word.
  while (at < text.size() && kBlanks.find(text[at]) == std::string_view::npos) {
    const char c = text[at];
    // A single-quoted part ends at the next single quote and has no escapes inside it.
    const std::size_t close = c == '\''  ? text.find('\'', at + 1)
                              : c == '"' ? DoubleQuoteEnd(text, at)
                                         : std::string_view::npos;
    if (close != std::string_view::npos) {
      const std::string_view quoted = text.substr(at + 1, close - at - 1);
      words.program += c == '"' ? Unescaped(quoted) : std::string(quoted);
      at = close + 1;
    } else if (c == '\\' && at + 1 < text.size()) {
      words.program += text[at + 1];
      at += 2;
    } else {
      words.program += text[at++];  // an unclosed quote stays as it is
    }
  }
  // The arguments start one character past the separator, so only one blank or tab is dropped: "ls
  // -l" gives the program "ls" and the arguments " -l".
  if (at < text.size()) words.arguments = text.substr(at + 1);
  return words;
}

std::optional<std::string> FindProgram(const std::string& name, const std::string& directory) {
  if (name.empty()) return std::nullopt;
  // A name with a slash or a leading ~ is expanded and resolved against `directory`, and only its
  // existence is checked. A bare name is searched on PATH and the result made absolute against the
  // current directory.
  if (name.find('/') != std::string::npos || name.starts_with("~")) {
    const std::string path = AbsoluteName(ExpandHome(name), directory);
    if (PathExists(path)) return path;
    return std::nullopt;
  }
  if (auto found = FindProgramOnPath(name)) return AbsoluteName(*found);
  return std::nullopt;
}

bool IsRunnableType(ProgramType type) {
  switch (type) {
    case ProgramType::TextProgram:
    case ProgramType::WindowProgram: return true;
    // DOS programs count as runnable only when WineInstalled says so; every type not listed counts
    // as not runnable.
    case ProgramType::DosProgram: return WineInstalled();
    default: return false;
  }
}

bool IsRunnableProgram(const std::string& fullName) {
  return MayRun(fullName, QueryProgramType(fullName));
}

bool HasShellExtension(const std::string& path) {
  // The last three characters are compared without case, so "RUN.SH" counts, and so does a name
  // that is exactly ".sh".
  return path.size() >= 3 && strcasecmp(path.c_str() + path.size() - 3, ".sh") == 0;
}

bool HasInterpreterLine(const std::string& path) {
  const UniqueFd file = OpenForReading(path);
  // Only the first two bytes are compared; a file that cannot be opened gives false.
  return file.valid() && ReadAt(file.get(), 0, 2) == "#!";
}

bool IsCommandFile(const std::string& fullName) {
  return IsRegularFile(fullName) && (HasShellExtension(fullName) || HasInterpreterLine(fullName));
}

bool StartsAsProgram(const std::string& fullName) {
  return IsRunnableProgram(fullName) || IsCommandFile(fullName);
}

ProgramCheck CheckProgram(const std::string& command, const std::string& directory) {
  const std::string program = SplitCommandLine(command).program;
  // An empty program word gives kNoCommand before any search is made.
  if (program.empty()) return {kNoCommand, {}};
  const std::optional<std::string> found = FindProgram(program, directory);
  if (!found) return {kProgramNotFound, {}};
  int error = 0;
  const ProgramType type = QueryProgramType(*found, &error);
  // A failed type query keeps the found name and the error code for TypeQueryError and the
  // message.
  if (type == ProgramType::Unreadable) return {kProgramTypeFailed, *found, error};
  return {MayRun(*found, type) ? kProgramRunnable : kProgramNotRunnable, *found};
}

// The stored code is meaningful only for kProgramTypeFailed; other statuses leave it at 0.
std::string TypeQueryError(const ProgramCheck& check) { return std::strerror(check.error); }

// This uses the default (current) directory. kProgramNotFound quotes the whole command, the other
// failures quote the full name, and kNoCommand and kProgramRunnable stay silent.
ProgramCheck CheckProgramVerbose(Desktop& desktop, WindowId owner, const std::string& command) {
  const ProgramCheck check = CheckProgram(command);
  switch (check.status) {
    case kProgramNotFound:
      Tell(desktop, owner, msg::kProgramNotFound, command);
      break;
    case kProgramNotRunnable:
      Tell(desktop, owner, msg::kProgramNotExecutable, check.fullName);
      break;
    case kProgramTypeFailed:
      Tell(desktop, owner, msg::kProgramTypeFailed, check.fullName, SystemError{check.error});
      break;
    default: break;
  }
  return check;
}

std::string UserShell() {
  // An empty variable counts as unset, so an empty OS2_SHELL falls through to SHELL.
  for (const char* name : {"OS2_SHELL", "SHELL"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "/bin/sh";
}

}  // namespace qx
