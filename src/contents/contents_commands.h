#pragma once
// The archiver work behind the contents window's commands: which command line
// each builds from the archiver entry and the marked members, where it runs,
// what is asked first and what is reported. The window turns the outcomes
// into views and rescans.
#include <optional>
#include <string>

#include "archiver/archiver_details.h"
#include "contents/contents_record.h"
#include "contents/open_request.h"
#include "launch/launch_windows.h"
#include "platform/desktop.h"

namespace qx {

// Deletes the extracted copy of the current member from the window directory.
void DropCurrentCopy(const ContentsRecord& record);

// Forgets the member last opened with Edit and deletes its copy: once the
// window no longer knows whose it is, the copy could pass for the copy of
// another member of the same file name.
void ForgetEdited(ContentsRecord& record);

// Edit: the current member becomes the edited one; the copy of a member
// edited before is forgotten.
void MarkCurrentEdited(ContentsRecord& record);

// Whether the edited copy holds changes the archive has not had yet (it was
// written since it was extracted or last put back).
bool EditedCopyPending(const ContentsRecord& record);

// After a new listing: the edited member found again by its name; its copy
// is forgotten when the archive no longer holds it.
void FindEditedAgain(ContentsRecord& record);

// Whether the archive file differs from the listing (size or last-write time).
bool ArchiveChanged(const ContentsRecord& record);

// Lists the archive again (owner `owner`, the list command run in the window
// directory), its members handed to `sink`, which puts them into the record as
// they come. False when it yields no entries; `end` tells why.
bool RelistArchive(ContentsRecord& record, Desktop& desktop, ArchiverDetails& details,
                   WindowId owner, ListingSink& sink, ListingEnd& end);

// View+, View, Edit and Print: the current member extracted into the window
// directory, unless a copy is there already; its path, or nothing after a message.
std::optional<std::string> FetchCurrent(ContentsRecord& record, Desktop& desktop, WindowId owner);

// Extract (and Extract w/Dirs with `withDirs`) of the marked members into the
// extraction directory, or into the window directory on behalf of Exec; in a
// session of its own with Foreground. In the background it is waited for, so
// that a member wanting a password can be extracted in a terminal instead.
// False when nothing was started. A waited extraction sets `whole` to whether
// every run ended well and what it made was put in place.
bool ExtractMarked(ContentsRecord& record, Desktop& desktop, const Settings& settings,
                   WindowId owner, bool withDirs, bool* whole = nullptr);

// A drag of `members` out of the window: they are extracted as Extract
// extracts them (with their folders when Exwdirs is on), waited for, into a
// new directory "drag.XXXXXX" of the window directory, which stays until the
// window goes, since the drop target copies or moves from it after the drag.
// The full paths of what the extraction made at the top of that directory,
// in name order; none after a message, or when it made nothing. A failure
// of any member, or one that wants a password (a terminal would extract it
// after the drag began), leaves nothing behind.
std::optional<std::vector<std::string>> ExtractForDrag(ContentsRecord& record, Desktop& desktop,
                                                       const Settings& settings, WindowId owner,
                                                       const std::vector<std::size_t>& members);

// Exec: extracts the marked members (with their folders when Exwdirs is on)
// into the window directory, asks for arguments and launch options, and
// starts the current member there.
void ExecCurrent(ContentsRecord& record, Desktop& desktop, LaunchWindows& windows,
                 const Settings& settings, WindowId owner);

// Delete of the marked members, after the question when ConfirmDelete is on;
// true when the archiver ran (the archive is to be listed again).
bool DeleteMarked(ContentsRecord& record, Desktop& desktop, const Settings& settings,
                  WindowId owner);

// Test: the archiver's test in a session that stays open.
void TestArchive(const ContentsRecord& record, Desktop& desktop, WindowId owner);

// Refresh: puts the member last opened with Edit back into the archive; true
// when the archiver took it (the archive is to be listed again).
bool RefreshEdited(ContentsRecord& record, Desktop& desktop, WindowId owner);

}  // namespace qx
