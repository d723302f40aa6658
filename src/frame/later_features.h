#pragma once
// Features that later parts of QX fill in: printing, archive conversion,
// program setup, the directory chooser, function-key macros, and the master
// window's doors to building archives, the Group Manager, grep, desktop
// objects and the desktop background. Windows are
// handed one LaterFeatures; this base says plainly for each command that it
// is not available yet instead of doing nothing, and the parts that bring a
// feature override its method.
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
  // Prints `path`.
  virtual void printFile(WindowId owner, const std::string& path);
  // Converts `archive` (listed with the archiver `arcTypeId`) to another archiver.
  virtual void convertArchive(WindowId owner, const std::string& archive,
                              const std::string& arcTypeId);
  // The Program Setup dialog.
  virtual void programSetup(WindowId owner);
  // The directory chooser on `directory`, which it may change; `command`
  // names the command that asked for it.
  virtual void chooseDirectory(WindowId owner, const std::string& command,
                               std::string& directory);

  // The Build Archive dialog, its Archive field starting with `archive`.
  virtual void buildArchive(WindowId owner, const std::string& archive);
  // Restores the Group Manager, creating it when there is none.
  virtual void groupManager(WindowId owner);
  // Restores the grep window, creating it when there is none.
  virtual void grep(WindowId owner);
  // Whether desktop objects can be made; the folder and objects are asked
  // for only when they can.
  virtual bool desktopObjects() const { return false; }
  // Makes the folder `name` for new objects; false when that failed.
  virtual bool createObjectFolder(WindowId owner, const std::string& name);
  // Makes a desktop object for `file` (a program object when `program`) in
  // the folder `folder`, or where new objects go when it is empty.
  virtual void createObject(WindowId owner, const std::string& file, bool program,
                            const std::string& folder);
  // Shows `image` as the desktop background.
  virtual void setDesktopBackground(WindowId owner, const std::string& image);

 protected:
  Desktop& desktop_;
};

// ""<command>" is not available in this version of QX yet." (Enter).
void ShowNotAvailable(Desktop& desktop, WindowId owner, const std::string& command);

}  // namespace qx
