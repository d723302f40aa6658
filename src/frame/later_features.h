#pragma once
// Doors to features that later parts of QX fill in: printing, archive
// conversion, program setup, the directory chooser and function-key macros.
// Each window calls its door; while a door is empty the command says plainly
// that it is not available yet instead of doing nothing.
#include <array>
#include <functional>
#include <string>

#include "platform/desktop.h"

namespace qx {

// The eight texts a macro's "%s" placeholders take in turn.
using MacroArguments = std::array<std::string, 8>;

struct LaterFeatures {
  // Starts macro `slot` (0 to 23) for `owner`.
  std::function<void(WindowId owner, int slot, const MacroArguments& arguments)> runMacro;
  // Prints `path`.
  std::function<void(WindowId owner, const std::string& path)> printFile;
  // Converts `archive` (listed with the archiver `arcTypeId`) to another archiver.
  std::function<void(WindowId owner, const std::string& archive, const std::string& arcTypeId)>
      convertArchive;
  // The Program Setup dialog.
  std::function<void(WindowId owner)> programSetup;
  // The directory chooser on `directory`, which it may change.
  std::function<void(WindowId owner, std::string& directory)> chooseDirectory;
};

LaterFeatures& TheLaterFeatures();

// ""<command>" is not available in this version of QX yet." (Enter).
void ShowNotAvailable(Desktop& desktop, WindowId owner, const std::string& command);

// Runs macro `slot` through its door, or says that macros are not available.
void RunMacro(Desktop& desktop, WindowId owner, int slot, const MacroArguments& arguments);

}  // namespace qx
