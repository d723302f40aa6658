/*
 * Keeps the one process-wide list of what the last delete trashed, and undoes it. A DeleteBatch
 * gathers entries during a command and replaces the list when destroyed, but only if it gathered
 * any. UndoLastDelete takes entries newest first, and the entries that stay in the trash go back
 * on the list.
 */
#include "filemgr/trash_undo.h"

#include "filemgr/directory_op.h"
#include "frame/message_catalogue.h"

namespace qx {
namespace {

// No drops the entry from the list, Yes keeps it for a later undo, and AndStop keeps it and ends
// the undo.
enum class Kept { No, Yes, AndStop };

// Puts one entry back; whether it stays on the list, and whether to go on.
Kept Restore(Desktop& desktop, WindowId owner, const TrashedItem& item) {
  const RestoreOutcome outcome = RestoreFromTrash(item);
  Answer answer = Answer::Ok;
  switch (outcome.result) {
    case RestoreResult::Restored:
      DeleteTreeCacheOf(item.original);
      return Kept::No;
    case RestoreResult::Gone:
      return Tell(desktop, owner, msg::kRestoreGone, item.original) == Answer::Cancel
                 ? Kept::AndStop
                 : Kept::No;
    case RestoreResult::NameTaken:
      answer = Tell(desktop, owner, msg::kRestoreNameTaken, item.original);
      break;
    case RestoreResult::Failed:
      answer = Tell(desktop, owner, msg::kRestoreFailed, item.original,
                    SystemError{outcome.error});
      break;
  }
  return answer == Answer::Cancel ? Kept::AndStop : Kept::Yes;
}

}  // namespace

std::vector<TrashedItem>& TheLastDeletes() {
  static std::vector<TrashedItem> items;
  return items;
}

DeleteBatch::~DeleteBatch() {
  if (!items_.empty()) TheLastDeletes() = std::move(items_);
}

OperationOutcome UndoLastDelete(FileOpDoors& doors, WindowId owner, const OperationRequest&) {
  OperationOutcome out;
  std::vector<TrashedItem>& items = TheLastDeletes();
  if (items.empty()) {
    Sound(doors.desktop, Tone::Refused);
    Tell(doors.desktop, owner, msg::kNothingToUndo);
    return out;
  }
  const PointerGuard busy(doors.desktop, Pointer::Busy);
  std::vector<TrashedItem> kept;
  // Newest first: a directory comes back before what was deleted out of it.
  while (!items.empty()) {
    TrashedItem item = std::move(items.back());
    items.pop_back();
    const Kept keep = Restore(doors.desktop, owner, item);
    // Inserting at the front keeps oldest first: with A, B, C and both B and C kept, C comes
    // first, giving [C], then [B, C].
    if (keep != Kept::No) kept.insert(kept.begin(), std::move(item));
    if (keep == Kept::AndStop) break;
  }
  // After a stop, the entries not yet tried are still in `items`, so appending the kept ones keeps
  // the list in order: from A, B, C, D, with D kept and C stopping, the list becomes [A, B, C, D].
  items.insert(items.end(), kept.begin(), kept.end());
  out.rescanFiles = out.rescanDirectories = true;
  return out;
}

}  // namespace qx
