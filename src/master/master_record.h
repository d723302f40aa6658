#pragma once
// The state record of one master window. The Filename field holds its own
// text and the Exec commands collect their arguments themselves, so neither
// is kept here; the field's own change notice tells typing from the window's
// writing.
#include <string>
#include <vector>

namespace qx {

struct MasterRecord {
  std::string currentDirectory;  // the directory the window shows; made current on activation
  std::string fileMask;          // the window's mask
  std::string startupDirectory;  // the process's directory when the window was made
  std::string targetDirectory;   // the window's target path
  long cloneNumber = 0;          // 0 for the main window, then 1, 2, 3 ... never reused
  std::vector<int> selection;    // the selected files' rows, ascending
  int anchor = -1;               // the row most recently added to the selection
  bool maskEdited = false;       // the Filemask field was changed by typing
  bool mainWindow = false;
  bool marking = false;          // Mark all is selecting: selection notices are ignored
  bool targetEdited = false;
  bool currentEdited = false;
  unsigned listedCount = 0;      // files put into the list by the last fill

  int selectedCount() const { return static_cast<int>(selection.size()); }
};

}  // namespace qx
