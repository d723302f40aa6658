#pragma once
// The Dirs menu of the master window: delete, move/rename and make a
// directory, the directory tree, and the four target/current commands. Disk
// Info is in disk_info.h.
#include "filemgr/file_op_dialogs.h"
#include "filemgr/operation_request.h"

namespace qx {

// "Delete" (directory): the highlighted directory of the current one, after
// the guards (system directories warn; a work directory, ".", ".." and "/"
// are refused) and the question whether to wipe its contents first.
OperationOutcome DeleteDirectory(FileOpDoors& doors, WindowId owner,
                                 const OperationRequest& request);

// "Move/Rename" (directory): the highlighted directory to a new path chosen
// with SelectPath; across file systems it is copied and the old one wiped.
OperationOutcome MoveDirectory(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request);

// "Copy" (directory): the highlighted directory with all it holds into the
// target directory (asking for one first when there is none), as `cp -a`
// copies it; a name already there, or a target inside the directory itself,
// is refused.
OperationOutcome CopyDirectory(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request);

// Moves the directory `from` to the new name `to`: a rename; to another file
// system, copied whole (entries as `cp -a` copies them) into `to`, made for
// it, and flushed, then the original wiped and removed; a copy that fails
// (said naming the entry that failed, as any failure of that move is said
// here) or is cancelled is taken away again. The tree caches that the move
// makes stale go. 0, or the errno of a rename that failed for another reason
// (a copy would fail or recurse the same way), for the caller to say in its
// own words.
int MoveDirectoryTo(Desktop& desktop, FileOpDialogs& dialogs, WindowId owner,
                    const std::string& from, const std::string& to);

// "Make": asks for a name and makes the directory with all missing levels.
OperationOutcome MakeDirectory(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request);

// "Tree": the directory tree; a directory chosen there becomes current.
OperationOutcome TreeCommand(FileOpDoors& doors, WindowId owner, const OperationRequest& request);

// "Set Target Path" (the "?" button): chooses the target with SelectPath,
// making it after asking when it does not exist.
OperationOutcome SetTargetPath(FileOpDoors& doors, WindowId owner,
                               const OperationRequest& request);

// The window's target directory in `target`, or, when it has none, one
// chosen with Set Target Path (its outcome in `out`); false when none was.
bool TargetOrAsk(FileOpDoors& doors, WindowId owner, const OperationRequest& request,
                 OperationOutcome& out, std::string& target);

// "Swap Target/Current Dirs" ("<>"), "Current Dir->Target" (">") and
// "Target Dir->Current" ("<"); each reads the Current field first. The shared
// TargetPath follows the window's target, saved when AutoSave is on.
OperationOutcome SwapTargetCurrent(FileOpDoors& doors, const OperationRequest& request);
OperationOutcome CurrentToTarget(FileOpDoors& doors, const OperationRequest& request);
OperationOutcome TargetToCurrent(FileOpDoors& doors, const OperationRequest& request);

}  // namespace qx
