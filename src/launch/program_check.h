#pragma once
// Finding a command's program and telling whether it can be run.
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop.h"
#include "platform/program_type.h"

namespace qx {

// A command line cut into its program and the arguments after the one
// separator that follows it. Leading blanks and tabs are skipped. The program
// ends at the first blank or tab that is not quoted: single- and double-quoted
// parts and backslash-escaped characters are read as the shell reads them.
struct CommandWords {
  std::string program;
  std::string arguments;  // shell text, possibly empty
};
CommandWords SplitCommandLine(std::string_view text);

// Full name of a program: a name holding "/" (or starting with "~") as
// written, relative to `directory` (the command's directory; the current one
// when empty); a bare name along PATH, as the shell finds it. Nothing when
// there is no such file.
std::optional<std::string> FindProgram(const std::string& name, const std::string& directory = {});

// Whether a program of this type can start here: a text or window program, or
// a DOS/Windows program when wine is installed.
bool IsRunnableType(ProgramType type);

// A regular file of a runnable type that the user may execute.
bool IsRunnableProgram(const std::string& fullName);

// `name` joined to `directory` (the current directory when empty) unless it
// is absolute, in plain form; "./name" when the current directory cannot be
// read (it was removed).
std::string AbsoluteName(const std::string& name, const std::string& directory = {});

// A name ending in ".sh", in any case.
bool HasShellExtension(const std::string& path);

// A file that starts with "#!".
bool HasInterpreterLine(const std::string& path);

// ".sh" files and "#!" scripts: run through the command processor unless they
// may be executed themselves.
bool IsCommandFile(const std::string& fullName);

// The test of the master window's default action: a file it starts (a
// runnable program or a command file) rather than opens.
bool StartsAsProgram(const std::string& fullName);

enum ProgramStatus {
  kProgramRunnable = 0,
  kProgramNotFound = 1,
  kProgramNotRunnable = 2,
  kNoCommand = 3,
  kProgramTypeFailed = -1,
};

struct ProgramCheck {
  int status = kNoCommand;
  std::string fullName;  // the program found; empty when none
  int error = 0;         // why the program's type could not be read (kProgramTypeFailed)
};

// The program is the command up to its first blank, found as FindProgram
// finds it from `directory`.
ProgramCheck CheckProgram(const std::string& command, const std::string& directory = {});

// What a failed program-type query says: the system's text of its error.
std::string TypeQueryError(const ProgramCheck& check);

// CheckProgram, with a message (Enter, warning) for each failing status.
ProgramCheck CheckProgramVerbose(Desktop& desktop, WindowId owner, const std::string& command);

// The user's shell: $OS2_SHELL, else $SHELL, else /bin/sh.
std::string UserShell();

}  // namespace qx
