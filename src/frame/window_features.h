#pragma once
// The features whose windows and threads live above the windows that ask for
// them: printing, program setup, function-key macros, and the master window's
// doors to the Group Manager and grep. Windows are handed one WindowFeatures;
// the window module's own (QtWindowFeatures) does each, while this base, which
// a process without that module or a test holds, says plainly that the
// command is not available instead of doing nothing.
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

class WindowFeatures {
 public:
  explicit WindowFeatures(Desktop& desktop) : desktop_(desktop) {}
  virtual ~WindowFeatures() = default;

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
