#pragma once
// What kind of program a file is, read from the file itself: the answer decides
// whether and how a program can be started.
#include <string>

namespace qx {

enum class ProgramType {
  Unreadable,           // the file could not be opened or read
  NotProgram,           // anything that is not a program (text, data, object files)
  TextProgram,          // an ELF executable for the terminal, or a "#!" script
  WindowProgram,        // an ELF executable that needs a window-system library
  Library,              // an ELF shared object without a program interpreter
  DosProgram,           // an "MZ" DOS or Windows program
  ForeignArchitecture,  // an ELF executable or library for another machine
};

// The type of the program file at `path`. When the file cannot be read
// (Unreadable), `error`, when given, receives the errno of the failure.
ProgramType QueryProgramType(const std::string& path, int* error = nullptr);

// Whether a "wine" program is on PATH, without which DOS programs cannot run.
bool WineInstalled();

}  // namespace qx
