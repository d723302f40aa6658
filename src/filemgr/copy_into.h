#pragma once
// Copying or moving a run of files and directories into one directory, with
// the progress display and the questions the Files menu's Copy and Move ask:
// what they do with the marked files and what a drop of files on a master
// window does.
#include <string>
#include <vector>

#include "filemgr/file_op_dialogs.h"
#include "filemgr/operation_request.h"
#include "filemgr/transfer_file.h"

namespace qx {

// Copies or moves each of `sources` (full paths) into the directory `into`
// under its name in `names`; `shownInto` is how the messages name `into`
// ("/" at its end). A file already there is replaced after the question; a
// directory goes with everything it holds (copied as `cp -a` does, or
// renamed, across file systems copied and then removed), but is never merged
// into a name in the way. A failure offers Skip, Skip all, Abort and Retry.
// Moved names join `out.unlisted`.
void TransferInto(FileOpDoors& doors, WindowId owner, const std::vector<std::string>& sources,
                  const std::vector<std::string>& names, const std::string& into,
                  const std::string& shownInto, TransferMode mode, OperationOutcome& out);

// Whether every one of `sources` is in the directory `into` already: a drop
// of them there does nothing.
bool AllIn(const std::vector<std::string>& sources, const std::string& into);

// Files dropped on a master window: `sources` (full paths, from anywhere)
// copied or moved into `into` under their own names as TransferInto does.
// One dropped on the directory that holds it already is passed over without
// a word. The window's lists are filled again.
OperationOutcome TransferDropped(FileOpDoors& doors, WindowId owner,
                                 const std::vector<std::string>& sources,
                                 const std::string& into, TransferMode mode);

}  // namespace qx
