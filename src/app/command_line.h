#pragma once
// What qx is asked to do by its command line: print its usage or version, run
// a batch entry point, or open windows with the remaining arguments.
#include <string>
#include <vector>

namespace qx {

struct CommandLine {
  enum class Action { Windows, Help, Version, List, Detect };
  Action action = Action::Windows;
  // For Windows: QX's own arguments (files, directories, "WINDOW", the
  // password); for List and Detect: the one file.
  std::vector<std::string> arguments;
};

// Reads the arguments after the program name. "--help", "--version", "--list
// ARCHIVE" and "--detect FILE" are options only as the first argument; a
// first argument "--" is dropped and everything after it is QX's own, so a
// file may be named "--help".
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The usage text "qx --help" prints.
const char* UsageText();

}  // namespace qx
