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

// What became of a request to print one file.
enum class PrintStart {
  Started,          // a print thread has the file
  PrinterNotReady,  // the printer said so: a command printing several files ends
  NoThread,         // no print thread could be started (the caller has beeped)
};

class LaterFeatures {
 public:
  explicit LaterFeatures(Desktop& desktop) : desktop_(desktop) {}
  virtual ~LaterFeatures() = default;

  // Starts macro `slot` (0 to 23) for `owner`.
  virtual void runMacro(WindowId owner, int slot, const MacroArguments& arguments);
  // Whether printFile prints: the file to print is fetched only for a printer.
  virtual bool printing() const { return false; }
  // Prints `path` on a print thread of its own.
  virtual PrintStart printFile(WindowId owner, const std::string& path);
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
