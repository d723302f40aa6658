#pragma once
// The delete commands' way with the trash: whether a delete goes there, the
// question before it, and the move itself with what it asks when the trash
// cannot take the entry.
#include <functional>
#include <string>

#include "filemgr/operation_request.h"
#include "filemgr/trash_undo.h"
#include "platform/desktop.h"

namespace qx {

struct Settings;

// Whether a delete moves to the trash: not under the "Delete for Good"
// toggle, nor for Shift+Delete.
bool DeletesToTrash(const Settings& settings, const OperationRequest& request);

// The question before `name` is deleted ("Confirm: Do you really want to
// delete ...?") or moved to the trash ("... move ... to the trash?").
Answer ConfirmDeleteOf(Desktop& desktop, WindowId owner, const std::string& name, bool toTrash);

enum class DeleteStep { Done, Skipped, Stop };

// Moves `path` (named `shown` in messages) to the trash and adds it to
// `batch`. Where its file system has no trash the user may use, it is in
// the trash already or holds the trash, asks whether to delete it for good and runs `forGood`
// after Yes. A failure is said with the system's reason; Cancel in a
// message stops the command.
DeleteStep TrashAsking(Desktop& desktop, WindowId owner, const std::string& path,
                       const std::string& shown, DeleteBatch& batch,
                       const std::function<DeleteStep()>& forGood);

}  // namespace qx
