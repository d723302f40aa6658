#pragma once
// Features that later parts of QX fill in: printing, program setup,
// function-key macros, and the master window's doors to the Group Manager and
// grep. Windows are handed one LaterFeatures; this base says plainly for each
// command that it is not available yet instead of doing nothing, and the parts
// that bring a feature override its method.
#include <array>
#include <string>

#include "platform/desktop.h"

namespace qx {

// The eight texts a macro's "%s" placeholders take in turn.
using MacroArguments = std::array<std::string, 8>;

class LaterFeatures {
 public:
  explicit LaterFeatures(Desktop& desktop) : desktop_(desktop) {}
  virtual ~LaterFeatures() = default;

  // Starts macro `slot` (0 to 23) for `owner`.
  virtual void runMacro(WindowId owner, int slot, const MacroArguments& arguments);
  // Whether printFile prints: the file to print is fetched only for a printer.
  virtual bool printing() const { return false; }
  // Prints `path`; false when the printer said it is not ready, so that a
  // command printing several files stops.
  virtual bool printFile(WindowId owner, const std::string& path);
  // The Program Setup dialog.
  virtual void programSetup(WindowId owner);
  // Restores the Group Manager, creating it when there is none.
  virtual void groupManager(WindowId owner);
  // Restores the grep window, creating it when there is none.
  virtual void grep(WindowId owner);

 protected:
  Desktop& desktop_;
};

// ""<command>" is not available in this version of QX yet." (Enter).
void ShowNotAvailable(Desktop& desktop, WindowId owner, const std::string& command);

}  // namespace qx
