#pragma once
// What the last delete moved to the trash, and "Undo last delete", which
// puts it back.
#include <vector>

#include "filemgr/file_op_dialogs.h"
#include "filemgr/operation_request.h"
#include "filemgr/trash.h"

namespace qx {

// The entries the last delete command moved to the trash, in the order they
// went. One list for the process: a delete in any window replaces it.
std::vector<TrashedItem>& TheLastDeletes();

// Gathers what one delete command moves to the trash; when it moved
// anything, that becomes the last deletes as the command ends. A command
// that moved nothing leaves the earlier delete to undo.
class DeleteBatch {
 public:
  DeleteBatch() = default;
  ~DeleteBatch();
  DeleteBatch(const DeleteBatch&) = delete;
  DeleteBatch& operator=(const DeleteBatch&) = delete;
  void add(TrashedItem item) { items_.push_back(std::move(item)); }

 private:
  std::vector<TrashedItem> items_;
};

// "Undo last delete": the last deletes back where they were, the last one
// first. Nothing is overwritten: an entry whose name is taken stays in the
// trash, and so does one that could not be moved back, each said with its
// name; they stay to undo later. Cancel in such a message leaves the rest
// in the trash too.
OperationOutcome UndoLastDelete(FileOpDoors& doors, WindowId owner,
                                const OperationRequest& request);

}  // namespace qx
