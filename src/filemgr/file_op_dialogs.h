#pragma once
// What the file and directory operations need of the window side: the
// Copy/Move dialog, a progress display for long work, the one-line prompt and
// the directory tree and the File Info dialog.
// QtFileOpDialogs is the real one; tests hand in a double.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop.h"

namespace qx {

class WindowFeatures;
class Profile;
struct CopyMoveRequest;
struct FileStatus;
struct Settings;

// Where a long copy, move or delete stands.
struct ProgressCounts {
  std::string name;               // the file being worked on
  std::uint64_t bytesDone = 0;    // bytes of all files done so far
  std::uint64_t bytesTotal = 0;
  int filesDone = 0;
  int filesTotal = 0;
};

// A modeless progress window with Cancel; it closes when destroyed.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  // Shows the counts and lets pending window messages run.
  virtual void show(const ProgressCounts& counts) = 0;
  // Whether the user pressed Cancel; the work stops at once, a copy part way.
  virtual bool cancelled() = 0;
};

class FileOpDialogs {
 public:
  virtual ~FileOpDialogs() = default;
  // Runs the Copy/Move dialog (copy, move or select-path mode, as the request
  // says). True when the operation was carried out or the path chosen.
  virtual bool copyMove(WindowId owner, CopyMoveRequest& request) = 0;
  // Opens a progress display titled `title` ("QX: Copy", ...).
  virtual std::unique_ptr<ProgressDisplay> openProgress(WindowId owner,
                                                        const std::string& title) = 0;
  // The one-line prompt: true with the text typed in `answer`, false after Cancel.
  virtual bool askString(WindowId owner, const std::string& prompt, std::string& answer) = 0;
  // The Directory Tree dialog on the file system holding `directory`: the
  // directory chosen, empty after Quit or when none was.
  virtual std::string chooseFromTree(WindowId owner, const std::string& directory) = 0;
  // The File Info dialog on `status`: true when Okay stored the user's
  // values in it. Without `extendedAttributes` the file system keeps no
  // system or archived flag, and those boxes are off and disabled.
  virtual bool fileInfo(WindowId owner, FileStatus& status, bool extendedAttributes) = 0;
};

// The doors and shared state the file and directory commands work with.
struct FileOpDoors {
  Desktop& desktop;
  FileOpDialogs& dialogs;
  WindowFeatures& features;    // the features still to come
  Settings& settings;      // ConfirmDelete, AutoSave and the shared TargetPath
  Profile* profile;        // where TargetPath is saved when AutoSave is on; may be null
};

}  // namespace qx
