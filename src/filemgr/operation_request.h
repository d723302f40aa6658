#pragma once
// What a file or directory command reads of the master window that runs it,
// and what the window must do afterwards. The window fills the request from
// its record and fields, calls the command and applies the outcome.
#include <optional>
#include <string>
#include <vector>

namespace qx {

struct OperationRequest {
  std::string currentDirectory;     // the window's current directory (full path)
  std::string currentField;         // the Current field's text as it stands
  std::string targetDirectory;      // the window's target directory; may be empty
  std::vector<std::string> marked;  // the marked files' names (cut at ">"), in list order
  std::string filename;             // the Filename field's text
  std::string highlighted;          // the directory list's selected item; empty for none
  std::string drive;                // the drive list's selected mount point; empty for none
  std::vector<std::string> drives;  // the drive list's mount points, for the Copy/Move dialog
  bool deleteForGood = false;       // Shift+Delete: Delete removes at once, not to the trash
};

struct OperationOutcome {
  bool rescanFiles = false;                    // fill the file list again
  bool rescanDirectories = false;              // fill the drive and directory lists again
  std::vector<std::string> unlisted;           // names to take out of the file list
  bool unmarkAll = false;                      // run "Unmark all files" afterwards
  std::optional<std::string> currentDirectory; // the window's new current directory
  std::optional<std::string> targetDirectory;  // the window's new target (show it)
  bool restoreFocus = false;                   // give the focus back to the remembered control
};

}  // namespace qx
