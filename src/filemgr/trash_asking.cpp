/*
 * Decides whether a delete goes to the trash, asks the question before it, and runs the move,
 * turning each TrashResult into a DeleteStep for the delete command. A trashed entry goes into the
 * caller's DeleteBatch so it can be undone. When the trash cannot take an entry, the user may be
 * offered `forGood`.
 */
#include "filemgr/trash_asking.h"

#include "frame/message_catalogue.h"
#include "frame/settings.h"

namespace qx {
namespace {

// Yes runs the delete for good and returns its step; No skips only this entry; any other answer
// stops the command.
DeleteStep OnAnswer(Answer answer, const std::function<DeleteStep()>& forGood) {
  if (answer == Answer::Yes) return forGood();
  return answer == Answer::No ? DeleteStep::Skipped : DeleteStep::Stop;
}

}  // namespace

bool DeletesToTrash(const Settings& settings, const OperationRequest& request) {
  return !settings.deleteForGood && !request.deleteForGood;
}

Answer ConfirmDeleteOf(Desktop& desktop, WindowId owner, const std::string& name, bool toTrash) {
  return toTrash ? Tell(desktop, owner, msg::kConfirmTrash, name)
                 : Tell(desktop, owner, msg::kConfirmDelete, name);
}

DeleteStep TrashAsking(Desktop& desktop, WindowId owner, const std::string& path,
                       const std::string& shown, DeleteBatch& batch,
                       const std::function<DeleteStep()>& forGood) {
  TrashOutcome outcome;
  {
    // The braces limit the guard's scope to the move itself, so it ends before any message is
    // shown.
    const PointerGuard busy(desktop, Pointer::Busy);
    outcome = MoveToTrash(path);
  }
  switch (outcome.result) {
    case TrashResult::Trashed:
      batch.add(std::move(outcome.item));
      return DeleteStep::Done;
    case TrashResult::NoTrash:
      return OnAnswer(Tell(desktop, owner, msg::kNoTrash, shown, SystemError{outcome.error}),
                      forGood);
    case TrashResult::InTrash:
      return OnAnswer(Tell(desktop, owner, msg::kAlreadyInTrash, shown), forGood);
    case TrashResult::HoldsTrash:
      return OnAnswer(Tell(desktop, owner, msg::kHoldsTrash, shown), forGood);
    case TrashResult::Failed:
      break;
  }
  // A failure offers no delete for good: Cancel stops the command, and any other answer skips the
  // entry.
  return Tell(desktop, owner, msg::kTrashFailed, shown, SystemError{outcome.error}) ==
                 Answer::Cancel
             ? DeleteStep::Stop
             : DeleteStep::Skipped;
}

}  // namespace qx
