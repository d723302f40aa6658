#pragma once
// The Files menu's file-management commands on the marked files or the
// Filename field: Delete, Copy, Move (to the target directory) and Rename.
// Long work (more than one file, or one file over 64 MiB) shows a progress
// display whose Cancel stops after the current file.
#include <cstdint>
#include <string>

#include "filemgr/file_op_dialogs.h"
#include "filemgr/operation_request.h"

namespace qx {

// Work of more than one file, or of one file larger than this, shows progress.
inline constexpr std::uint64_t kProgressThreshold = 64ull << 20;

// The beep and "Try selecting a listbox item first. ..." of a command that
// finds nothing to act on.
void ShowNoTarget(Desktop& desktop, WindowId owner);

// Whether `destination` may be written: true when it does not exist, is a
// directory or is the source itself (the transfer refuses those and says so),
// else after the question "File "..."already exists.  Overwrite?" is answered Yes.
bool MayReplace(Desktop& desktop, WindowId owner, const std::string& source,
                const std::string& destination);

// "Delete*": deletes the marked files, asking for each when ConfirmDelete is
// on (Cancel spares this and every later file). With none marked it is the
// directory Delete. Deleted files leave the file list.
OperationOutcome DeleteMarked(FileOpDoors& doors, WindowId owner, const OperationRequest& request);

// "Copy*" and "Move*": the marked files into the target directory (asking for
// one first when there is none), asking before a file there is replaced. With
// none marked, Copy shows the no-target message and Move is the directory
// Move/Rename. Moved files leave the file list.
OperationOutcome CopyMarked(FileOpDoors& doors, WindowId owner, const OperationRequest& request);
OperationOutcome MoveMarked(FileOpDoors& doors, WindowId owner, const OperationRequest& request);

// "Rename": the Copy/Move dialog in move mode on the Filename field's file;
// the file list is filled again when the dialog did its work.
OperationOutcome RenameFile(FileOpDoors& doors, WindowId owner, const OperationRequest& request);

}  // namespace qx
