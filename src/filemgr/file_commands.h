#pragma once
// The Files menu's file-management commands on the marked files or the
// Filename field: Delete, Copy, Move (to the target directory) and Rename.
// Long work (more than one file, or one file over 64 MiB) shows a progress
// display whose Cancel stops after the current file.
#include "filemgr/file_op_dialogs.h"
#include "filemgr/operation_request.h"

namespace qx {

// "Delete*": moves the marked files to the trash, or deletes them for good
// (the "Delete for Good" toggle, Shift+Delete), asking for each when
// ConfirmDelete is on (Cancel spares this and every later file). With none
// marked it is the directory Delete. Deleted files leave the file list.
OperationOutcome DeleteMarked(FileOpDoors& doors, WindowId owner, const OperationRequest& request);

// "Copy*" and "Move*": the marked files into the target directory (asking for
// one first when there is none), asking before a file there is replaced. With
// none marked, Copy is the directory Copy and Move the directory Move/Rename.
// Moved files leave the file list.
OperationOutcome CopyMarked(FileOpDoors& doors, WindowId owner, const OperationRequest& request);
OperationOutcome MoveMarked(FileOpDoors& doors, WindowId owner, const OperationRequest& request);

// "Rename": the Copy/Move dialog in move mode on the Filename field's file;
// the file list is filled again when the dialog did its work.
OperationOutcome RenameFile(FileOpDoors& doors, WindowId owner, const OperationRequest& request);

}  // namespace qx
