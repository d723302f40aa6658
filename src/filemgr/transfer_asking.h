#pragma once
// Copies and moves that ask: a failure is said with the file and the system's
// reason, and in a run of files the user chooses Skip, Skip all or Abort,
// with Retry where trying again can help. Shared by the file commands, the
// directory copy and move, the Copy/Move dialog and Mass File Management.
#include <functional>
#include <string>

#include "filemgr/file_op_dialogs.h"
#include "filemgr/operation_progress.h"

namespace qx {

// Where a file of a run stands after its transfer.
enum class FileEnd { Done, Skipped, Stop };

struct TransferAsking {
  Desktop& desktop;
  WindowId owner;
  const char* verb;      // "Copy" or "Move", as the messages say it
  bool inRun = false;    // a run of files: Skip, Skip all, Abort (and Retry)
  bool skipAll = false;  // set by Skip all: later failures skip without a question
};

// Runs `attempt` (0, an errno or a TransferFile result) under the busy
// pointer until it succeeds, is skipped or the run stops; `name` and `shown`
// (the destination) name the file in the message. Cancel in the progress
// display (kTransferCancelled) stops without a message.
FileEnd AttemptAsking(TransferAsking& asking, const std::string& name, const std::string& shown,
                      const std::function<int()>& attempt);

// Whether `to` lies inside the directory `from` (or is it), links resolved:
// a copy or move there would take itself along.
bool InsideDirectory(const std::string& from, const std::string& to);

// Refuses a copy or move of the directory `from` to `to` inside itself,
// saying so: true when refused.
bool RefusedIntoItself(TransferAsking& asking, const std::string& from, const std::string& to);

// Before each file of a multi-file command: the waiting window messages run.
// False when the loop is to stop, for a quit request (posted again for the
// window) or for Cancel in the progress display.
bool NextFile(Desktop& desktop, OperationProgress& progress);

// How a tree copy ended: every entry copied, some skipped, or stopped.
enum class TreeEnd { Complete, Partial, Stopped };

// Copies the directory tree `from` to `to` (made; an existing directory is
// filled), each entry as `cp -a` copies it, with progress titled `title` and
// the questions of `asking` on a failure; a skipped directory is passed over
// with its contents. Directories get their attributes last.
TreeEnd CopyTreeAsking(TransferAsking& asking, FileOpDialogs& dialogs, const std::string& title,
                       const std::string& from, const std::string& to);

}  // namespace qx
