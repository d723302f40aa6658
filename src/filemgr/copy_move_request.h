#pragma once
// The Copy/Move dialog's request and its decisions, apart from its widgets:
// copying or moving (renaming) one file, or choosing a directory path for
// other commands (SelectPath). The dialog keeps its own directory; nothing
// here reads or changes the process's current directory.
#include <string>
#include <vector>

#include "filemgr/file_op_dialogs.h"
#include "filemgr/operation_request.h"
#include "platform/desktop.h"

namespace qx {

struct CopyMoveRequest {
  // Set by the caller.
  std::string source;            // copy and move: the file, relative to openingDirectory
  std::string result;            // select-path mode: the chosen path (the caller's buffer)
  bool move = false;             // move (rename) the file; else copy it
  bool selectPath = false;       // only choose a directory path
  bool mustNotExist = false;     // select-path mode: the chosen path must be new
  std::string startDirectory;    // where the dialog starts when it names a directory
  std::string openingDirectory;  // the caller's current directory (relative names)
  std::vector<std::string> drives;  // the mount points the Drives list offers
  bool showHidden = false;       // list hidden directories (the Hidden setting)

  // Kept by the dialog.
  std::string dialogDirectory;   // the directory the dialog shows
  std::string sourceCopy;        // copy and move: the source name as shown
};

// Longest target name the target name field takes.
inline constexpr std::size_t kMaxTargetName = 255;
// Longest path the select-path field takes.
inline constexpr std::size_t kMaxSelectedPath = 1024;

// "QX: Move File", "QX: Copy File" or "QX: Select Path".
std::string CopyMoveTitle(const CopyMoveRequest& request);

// Opening: the dialog directory becomes the start directory when that names a
// directory, else the opening directory; the source is kept.
void OpenCopyMove(CopyMoveRequest& request);

// The subdirectories of the dialog directory, sorted, ".." first except at "/".
std::vector<std::string> DialogSubdirectories(const CopyMoveRequest& request);

// Enter or a double click on `name` in the directory list (".." goes up).
// False, with the dialog directory unchanged, when it cannot be entered.
bool EnterDialogDirectory(CopyMoveRequest& request, const std::string& name);

// A drive (mount point) chosen in the Drives list: its last visited directory,
// moved out of any work directory.
void ChooseDialogDrive(CopyMoveRequest& request, const std::string& mountPoint);

// A directory picked in the directory tree becomes the dialog directory.
bool GoToDialogDirectory(CopyMoveRequest& request, const std::string& directory);

enum class DialogStep { StayOpen, Close };

// "Okay" in copy or move mode with the target name field's text: asks before
// replacing a file, carries out the transfer (reporting its failure) and
// closes; stays open when there is nothing to do or the user says No. A file
// over kProgressThreshold shows its progress through `dialogs`.
DialogStep CopyMoveOkay(Desktop& desktop, FileOpDialogs& dialogs, WindowId owner,
                        CopyMoveRequest& request, const std::string& targetName);

// "Okay" in select-path mode with the path field's text: checks the path
// (must be new, or is made a directory after asking) and puts the full path
// into `request.result`.
DialogStep SelectPathOkay(Desktop& desktop, WindowId owner, CopyMoveRequest& request,
                          const std::string& pathText);

// Runs the dialog in select-path mode for the window of `request` (its
// current directory and drives), starting in `path` (taken against the current
// directory when relative) and writing the chosen full path over it. True when
// the dialog was confirmed (an empty path field leaves `path` as it was).
bool SelectPath(FileOpDoors& doors, WindowId owner, std::string& path, bool mustNotExist,
                const OperationRequest& request);

// Why a transfer failed, in words: the system's text for an error number, or
// what was wrong with the request.
std::string TransferFailureText(int result);

}  // namespace qx
