#pragma once
// What qx is asked to do by its command line: print its usage or version, run
// a batch entry point, or open windows with the remaining arguments.
#include <optional>
#include <string>
#include <vector>

#include "archiver/machine_listing.h"

namespace qx {

struct CommandLine {
  enum class Action {
    Windows, Help, Version, List, Detect, Extract, Test, Add, Convert,
    Wrong,  // the command line is wrong: `problem` says why
  };
  Action action = Action::Windows;
  // For Windows: QX's own arguments (files, directories, "WINDOW", the
  // password); for the batch entry points: the archive or file, then the
  // members (Extract), the files (Add) or the archiver's name (Convert).
  std::vector<std::string> arguments;
  // "--unlock" came first: the password is to be asked for.
  bool unlock = false;
  ListFormat listFormat = ListFormat::Lines;  // --list --null, --list --json
  std::string directory;                      // --extract -d DIR; empty: not given
  bool keepOld = false;                       // --convert --keep
  std::string problem;
};

// How the password of "qx --unlock" was given: read before the windows open
// (on the terminal or from a pipe), or, when `typed` is empty, to be asked
// in a dialog once the profile shows that a password is set.
struct Unlock {
  bool asked = false;
  std::optional<std::string> typed;
};

// Reads the arguments after the program name. An option is known as such only
// as the first argument: there a word that starts with "-" (but "-" alone) is
// one of QX's options or a mistake. A first argument "--" is dropped and
// everything after it is QX's own, so a file may be named "--help"; the
// arguments of the windows after the first are never options. A batch entry
// point reads its own options among its arguments until a "--".
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The usage text "qx --help" prints.
const char* UsageText();

}  // namespace qx
