#pragma once
// The state record of one master window.
#include <string>
#include <vector>

namespace qx {

struct MasterRecord {
  std::string currentDirectory;  // the directory the window shows; made current on activation
  std::string filenameText;      // the last text taken from the Filename field
  std::string fileMask;          // the window's mask
  std::string arguments;         // program arguments collected by the Exec commands
  std::string startupDirectory;  // the process's directory when the window was made
  std::string targetDirectory;   // the window's target path
  long cloneNumber = 0;          // 0 for the main window, then 1, 2, 3 ... never reused
  std::vector<int> selection;    // the selected files' rows, ascending
  int anchor = -1;               // the row most recently added to the selection
  bool maskEdited = false;       // the Filemask field was changed by typing
  bool ignoreNextFilenameChange = false;  // the window itself writes the Filename field
  bool mainWindow = false;
  bool marking = false;          // Mark all is selecting: selection notices are ignored
  bool targetEdited = false;
  bool currentEdited = false;
  unsigned listedCount = 0;      // files put into the list by the last fill

  int selectedCount() const { return static_cast<int>(selection.size()); }
};

}  // namespace qx
