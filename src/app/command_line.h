#pragma once
// What qx is asked to do by its command line: print its usage or version, run
// a batch entry point, or open windows with the remaining arguments.
#include <optional>
#include <string>
#include <vector>

namespace qx {

struct CommandLine {
  enum class Action { Windows, Help, Version, List, Detect };
  Action action = Action::Windows;
  // For Windows: QX's own arguments (files, directories, "WINDOW", the
  // password); for List and Detect: the one file.
  std::vector<std::string> arguments;
  // "--unlock" came first: the password is to be asked for.
  bool unlock = false;
};

// How the password of "qx --unlock" was given: read before the windows open
// (on the terminal or from a pipe), or, when `typed` is empty, to be asked
// in a dialog once the profile shows that a password is set.
struct Unlock {
  bool asked = false;
  std::optional<std::string> typed;
};

// Reads the arguments after the program name. "--help", "--version", "--list
// ARCHIVE", "--detect FILE" and "--unlock" are options only as the first argument; a
// first argument "--" is dropped and everything after it is QX's own, so a
// file may be named "--help".
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The usage text "qx --help" prints.
const char* UsageText();

}  // namespace qx
