/*
 * Declares every message QX shows as a constexpr Message whose template arguments list, in order,
 * the types its "{}" slots take. Message's consteval constructor counts the slots, so an entry
 * whose text and types disagree does not compile. Tell fills the slots through FillSlots,
 * converting each value with SlotText: Text is inserted as written, Number and Count in decimal,
 * and SystemError as the system's error text. The buttons and icon go to Desktop::messageBox, and
 * its Answer is what Tell returns. A few entries are plain strings, used for a prompt or for
 * another entry's slot.
 */
#pragma once
// Every message QX shows, by name: its text with slots "{}" for typed values
// (frame/message.h), its buttons and its icon. Callers show one with
// Tell(desktop, owner, msg::kName, values...).
#include "frame/message.h"

namespace qx::msg {

// The buttons and icons of the entries below, short.
constexpr Buttons kOk = Buttons::Ok;
constexpr Buttons kEnter = Buttons::Enter;
constexpr Buttons kCancel = Buttons::Cancel;
constexpr Buttons kOkCancel = Buttons::OkCancel;
constexpr Buttons kYesNo = Buttons::YesNo;
constexpr Buttons kYesNoCancel = Buttons::YesNoCancel;
constexpr Icon kPlain = Icon::None;
constexpr Icon kInfo = Icon::Information;
constexpr Icon kWarn = Icon::Warning;
constexpr Icon kError = Icon::Error;

// ---- Start-up, the work directory and shared boxes

inline constexpr Message<Count, Count> kHandOffTooLong{
    "The arguments are too long to hand over to the running QX ({} bytes; at most {}).",
    kCancel, kError};
// Takes no values, so Tell needs only the desktop, the owner and the entry. A "{}" added to the
// text would stop it compiling.
inline constexpr Message<> kNoSharedMemoryAccess{"Can't access shared memory; crashing.",
                                                 kCancel, kPlain};
// The Count is a number of seconds, written in decimal: 30 reads "within 30 seconds".
inline constexpr Message<Count> kHandOffTimedOut{
    "The running QX has not taken the arguments within {} seconds; it opens them once it is "
    "free.",
    kEnter, kInfo};
// Cancel is its only button, and no icon is shown, since kPlain is Icon::None.
inline constexpr Message<> kNoSemaphore{"Can't create semaphore; crashing.", kCancel, kPlain};
inline constexpr Message<> kNoSharedMemory{"Can't allocate shared memory; crashing.", kCancel,
                                           kPlain};
inline constexpr Message<> kWindowCreationFailed{"Window creation failed.", kCancel, kPlain};
// No slots: the file name and the search paths are fixed in the text.
inline constexpr Message<> kNoArchiverFile{
    "Can't find ARCHIVER.BB2 archive control file on PATH, DPATH or XPATH.\n\n"
    "Archive viewing disabled.",
    kEnter, kInfo};
// The Text slot takes the bare directory path, because the quotes around it are part of the text.
inline constexpr Message<Text> kWorkDirNotPrivate{
    "Work directory \"{}\" is not a directory that only you can use; it will not be used.",
    kEnter, kError};
// Two Text slots in order: the directory that was refused, then the one QX uses instead.
inline constexpr Message<Text, Text> kDirectoryNotPrivate{
    "\"{}\" is not a directory that only you can use (another user owns or may change it, "
    "or it is a link).  QX keeps its files in \"{}\" instead.",
    kEnter, kWarn};
// Marked as an error, while kDirectoryNotPrivate, which names a replacement, is a warning.
inline constexpr Message<Text> kNoPrivateDirectory{
    "\"{}\" is not a directory that only you can use, and no private directory could be made "
    "in its place.",
    kEnter, kError};
// A Yes/No question about reusing the directory whose path fills the slot.
inline constexpr Message<Text> kWorkDirExists{"Work directory \"{}\" exists.  Use?", kYesNo,
                                              kPlain};
// Tell returns the Yes or No, and the caller decides from it whether to try the removal again. The
// path fills the only slot.
inline constexpr Message<Text> kWorkDirNotRemoved{
    "Couldn't remove working directory \"{}\"\nAnother process may have a file open in the "
    "working directory or may be using the working directory as its \"current\" directory, "
    "or some program you ran may have done something nasty like made directories under "
    "QX's.\n\nShould I try to remove it again?",
    kYesNo, kWarn};
// The entry that LaterFeatures' ShowNotAvailable shows. The slot takes a command name such as
// "Grep" or "Macro 3".
inline constexpr Message<Text> kNotAvailableYet{
    "\"{}\" is not available in this version of QX yet.", kEnter, kInfo};
inline constexpr Message<> kOutOfMemory{"Out of memory.", kEnter, kWarn};
inline constexpr Message<> kStringEntryHelp{
    "Enter the desired text into the entry field.  Click Okay when done, or Cancel to abort.",
    kEnter, kInfo};
// Fixed text with Cancel only, unlike kPrintFailed, whose second slot carries the reason.
inline constexpr Message<> kPrinterNotReady{"Printer is not ready.", kCancel, kWarn};
// The file first, then the failure text, which appears after a blank line.
inline constexpr Message<Text, Text> kPrintFailed{"Printing \"{}\" failed:\n\n{}", kCancel,
                                                  kWarn};

// ---- System tools

inline constexpr Message<Text> kNoWindowList{"The desktop offers no window list.\n\n{}",
                                             kCancel, kWarn};
// The reason is a Text placed after a blank line, so the caller passes it already worded.
inline constexpr Message<Text> kObjectNotRemoved{"The object could not be removed.\n\n{}",
                                                 kCancel, kWarn};
inline constexpr Message<Text> kObjectNotFound{"Can't find object \"{}\"", kCancel, kPlain};
// Yes/No with no icon. The object's name fills the slot.
inline constexpr Message<Text> kRemoveObject{
    "WARNING:  This will remove the object \"{}\".  Proceed?", kYesNo, kPlain};
// The error here is a Text, not a SystemError, so it appears exactly as the caller words it.
inline constexpr Message<Text> kPriorityNotChanged{
    "Couldn't affect process' priority\n\nError: {}", kCancel, kWarn};
inline constexpr Message<> kObjectNeedsId{
    "Need at least an OBJECTID=<?} in Setup; don't play here.", kEnter, kPlain};
// As with kObjectNotRemoved, the reason is caller-supplied Text after a blank line.
inline constexpr Message<Text> kObjectNotCreated{"Object creation failed.\n\n{}", kCancel,
                                                 kWarn};
inline constexpr Message<Text> kBackgroundNotRead{
    "Error querying current background.\n\n{}", kCancel, kWarn};
// No slot: the text states the fallback itself, and nothing from the failed call is shown.
inline constexpr Message<> kBackgroundNotSet{
    "Error setting background.\n\nDesktop will be reset to a color.", kCancel, kWarn};
// A help entry with Enter and an information icon. The priority ranges are fixed text, not slots.
inline constexpr Message<> kSetPriorityHelp{
    "Priorities are set in two parts:\n\nClass (most significant):\n1 (idle, lowest)\n"
    "2 (normal)\n3 (time critical, highest)\n4 (fixed high, below 3)\n\n"
    "Delta (least significant):\n-31 to 31\n"
    "The higher the delta, the higher the priority within the class.",
    kEnter, kInfo};
inline constexpr Message<> kSwitchListHelp{
    "This dialog allows you to select a process and adjust its priority.\n\nNotes:\n\n"
    "Linux will not allow you to change the priority of some processes.\n\n"
    "Only root may raise a priority or change that of another user's process.",
    kEnter, kInfo};
// A help text that carries the error icon, unlike kSetPriorityHelp and kSwitchListHelp.
inline constexpr Message<> kObjectsHelp{
    "Don't fool around in here if you don't already know what you're doing.  Trust me on "
    "this one...",
    kEnter, kError};
inline constexpr Message<> kBackgroundHelp{
    "Set the Color radio button for no image, the Tiled radio button for a tiled image, or "
    "the Scaled button for a \"fitted\" image.",
    kEnter, kInfo};
inline constexpr Message<> kCreateObjectHelp{
    "If you had to click Help, press Cancel and don't fool with this stuff.", kEnter, kError};

// ---- Programs, associations, groups and secure group mode

inline constexpr Message<Text> kProgramNotFound{"Program \"{}\" not found.", kEnter, kWarn};
// The file name is passed as given. kProgramNotExecutable below has the same single slot without
// the word "File".
inline constexpr Message<Text> kFileNotExecutable{"File \"{}\" doesn't appear to be executable.",
                                                  kEnter, kWarn};
inline constexpr Message<Text> kProgramNotExecutable{"\"{}\" doesn't appear to be executable.",
                                                     kEnter, kWarn};
// The program's name, then the error number in its system wording. ENOENT reads "for "x": No such
// file or directory.".
inline constexpr Message<Text, SystemError> kProgramTypeFailed{
    "The program-type query choked trying to determine the application type for \"{}\": {}.",
    kEnter, kWarn};
// Three possible answers, Yes, No or Cancel, come back from Tell. The mask fills the slot.
inline constexpr Message<Text> kMaskInUse{"Mask \"{}\" already in use; replace existing entry?",
                                          kYesNoCancel, kPlain};
inline constexpr Message<Text> kDeleteAssociation{"Delete association for \"{}\"?", kYesNo,
                                                  kPlain};
inline constexpr Message<> kAssociationsDamaged{"Your QXASSOC.QX2 is screwed up.", kEnter,
                                                kPlain};
// The file path, then the error number of the failed write.
inline constexpr Message<Text, SystemError> kAssociationsNotSaved{
    "Can't write \"{}\": {}; the associations were not saved.", kEnter, kWarn};
// Three slots in order: the name, its command's byte length, and then the limit. ("x", 300, 255)
// reads "is 300 bytes long; ... at most 255 bytes".
inline constexpr Message<Text, Count, Count> kAssociatedCommandTooLong{
    "The command for \"{}\" is {} bytes long; an associated command may have at most {} "
    "bytes.  Nothing was started.",
    kCancel, kWarn};
// No slots. Yes or No is returned to the caller.
inline constexpr Message<> kViewNotExecutable{
    "This file doesn't appear to be executable. View it?", kYesNo, kPlain};
inline constexpr Message<Text> kCantSwitchDir{"Can't switch to directory \"{}\".", kCancel,
                                              kWarn};
// The same from the file manager, with the system's reason.
inline constexpr Message<Text, SystemError> kCantEnterDirectory{
    "Can't switch to directory \"{}\":  {}", kCancel, kWarn};
// The error comes first and the path second, the reverse of most entries. Tell's parameters follow
// the same order.
inline constexpr Message<SystemError, Text> kSpawnFailed{"posix_spawn failed: {} \"{}\"",
                                                         kEnter, kWarn};
// The same error-then-path order as kSpawnFailed.
inline constexpr Message<SystemError, Text> kSessionSpawnFailed{
    "posix_spawn of the session returned error: {} \"{}\"", kEnter, kWarn};
inline constexpr Message<Text> kNothingToRun{"\"{}\" doesn't exist; can't run what's not there",
                                             kEnter, kWarn};
// The name, then the program-type error as its system text after a blank line.
inline constexpr Message<Text, SystemError> kCantExecute{
    "\"{}\" can't be executed.\n\nProgram-type query error: {}", kEnter, kInfo};
inline constexpr Message<> kNotExecutableType{"This is not a directly executable type.", kCancel,
                                              kWarn};
// The length comes before the limit. (5000, 4096) reads "is 5000 bytes long; ... at most 4096
// bytes".
inline constexpr Message<Count, Count> kCommandTooLong{
    "The command is {} bytes long; a command may have at most {} bytes.  Nothing was started.",
    kCancel, kWarn};
inline constexpr Message<> kPasswordHelp{
    "Type the password into the entry field, then click Okay.", kEnter, kInfo};

inline constexpr Message<> kNoProgramsInGroup{"There are no programs in this Group.", kCancel,
                                              kPlain};
inline constexpr Message<> kHighlightProgram{"Highlight a program first.", kCancel, kPlain};
// kSettingsNotSaved, kPasswordNotSaved and kGroupsNotSaved share one shape: the file path, then
// the write's error number.
inline constexpr Message<Text, SystemError> kSettingsNotSaved{
    "Can't write \"{}\": {}; the settings were not saved.", kEnter, kWarn};
inline constexpr Message<Text, SystemError> kPasswordNotSaved{
    "Can't write \"{}\": {}; the password was not saved and stays as it was for the next "
    "start.",
    kEnter, kWarn};
inline constexpr Message<Text, SystemError> kGroupsNotSaved{
    "Can't write \"{}\": {}; the groups were not saved.", kEnter, kWarn};
inline constexpr Message<> kNoOtherGroups{"No other Groups exist.", kCancel, kPlain};
inline constexpr Message<> kHighlightGroup{"Highlight a Group first.", kCancel, kPlain};
inline constexpr Message<> kNoGroups{"There aren't any Groups.  Try adding one.", kCancel,
                                     kPlain};
inline constexpr Message<> kGroupNotEmpty{
    "Group is not empty. Remove all programs and try again.", kCancel, kPlain};
inline constexpr Message<> kSameGroup{"Can't copy/move to same Group!", kCancel, kPlain};
inline constexpr Message<> kIncomplete{"Information is incomplete.", kCancel, kPlain};
inline constexpr Message<> kNoAccess{"You lack the access.", kCancel, kPlain};
inline constexpr Message<Text> kDeleteProgram{"Delete program \"{}\"?", kYesNo, kPlain};
inline constexpr Message<Text> kDeleteGroup{"Delete Group \"{}\"", kYesNo, kPlain};
// The program title first, then the group in which that title is already taken.
inline constexpr Message<Text, Text> kProgramTitleTaken{
    "Program with title \"{}\" already exists in group \"{}\"", kCancel, kInfo};
inline constexpr Message<Text> kGroupTitleTaken{"You already have a group titled \"{}\"",
                                                kCancel, kInfo};
// Same shape as kGroupTitleTaken, with one Text slot for the title.
inline constexpr Message<Text> kEntryTitleTaken{"You already have an entry titled \"{}\"",
                                                kCancel, kInfo};

inline constexpr Message<> kPasswordDisabled{"Password attempt temporarily disabled.", kEnter,
                                             kPlain};
inline constexpr Message<> kPasswordCleared{
    "Password cleared.  Next invocation will not be in secure mode.", kEnter, kPlain};
inline constexpr Message<> kSecureModeNext{
    "Next invocation will be in Secure Group mode.  Override by running QX with the password "
    "as the argument, or better with \"qx --unlock\", which asks for it and keeps it off the "
    "command line.\n\nNote:  for security to mean anything, you should install QX as the "
    "desktop shell on this machine as detailed in the documentation and help file.",
    kEnter, kPlain};
inline constexpr Message<> kPasswordSet{"Password set.", kEnter, kPlain};
// The slot takes the whole list of programs as one Text, already formatted by the caller. A very
// long list is cut by ShowText's byte limit, and the closing advice goes first.
inline constexpr Message<Text> kDoorPrograms{
    "The groups hold programs that let their user start any other program, which the "
    "password cannot stop:\n\n{}\n\nRemove them from the groups, or secure group mode locks "
    "nothing.",
    kEnter, kWarn};
// The Count is a limit in characters, not bytes.
inline constexpr Message<Count> kPasswordTooLong{
    "A password has at most {} characters; nothing was changed.", kCancel, kWarn};
inline constexpr Message<> kProgramFixed{
    "While the groups are locked only the arguments of this program can be changed.", kCancel,
    kPlain};
inline constexpr Message<> kPasswordNotHashed{
    "The password could not be hashed; it was not changed.", kEnter, kWarn};
inline constexpr Message<> kShutDownSystem{
    "Do you really want to shut down the operating system?  Are all applications closed and "
    "all data saved?",
    kYesNoCancel, kWarn};
// The program path, then the error number of the failed spawn.
inline constexpr Message<Text, SystemError> kMasterNotStarted{
    "posix_spawn of \"{}\" returned error: {}", kEnter, kWarn};

// ---- Macros and Program Setup

inline constexpr Message<Text, Count, Count> kEntryTooLong{
    "The entry for {} is too long: it holds {} bytes, and at most {} fit.", kEnter, kWarn};
inline constexpr Message<> kProgramsNotSaved{
    "The programs could not be saved as defaults in the profile QX.INI.", kEnter, kWarn};
inline constexpr Message<> kProgramSetupOpen{
    "You've already got a Program Setup box up; use it.", kCancel, kError};

// ---- Archivers and listings

inline constexpr Message<> kListFailed{
    "List attempt failed.  Possible causes:\n\no The archiver isn't where you say it is in "
    "ARCHIVER.BB2, or you don't say where it is and it's not on your PATH.\no You tried to use "
    "a DOS version of an archiver; possibly it was encountered first along the PATH.\no There "
    "were insufficient system resources to start the archiver.\no The list command is very, "
    "very wrong.\n\nReview archiver details and retry?",
    kYesNo, kWarn};
// The archiver type fills the slot without quotes around it.
inline constexpr Message<Text> kListedNoFiles{
    "Weird:  no files.\nYou might want to check your  ARCHIVER.BB2 entry for type {}.  This "
    "might be a damaged archive, a file that smells like an archive but really isn't, or you "
    "may have your start-of-list string wrong, or you may have the field offsets all fouled "
    "up.  At a guess.\n\nPlease take the time to verify your start-of-list string before "
    "asking for help.\n\nReview archiver entry and retry?",
    kYesNo, kWarn};
inline constexpr Message<> kNoEndOfList{
    "Warning:  End-of-list string not found.  There may have been more files than I could "
    "handle, or this may be a damaged archive, or the archiver versions may be disparate, or "
    "you may just have the wrong end-of-list string in ARCHIVER.BB2.\n\nReview archiver entry "
    "and retry?",
    kYesNo, kWarn};
inline constexpr Message<> kBungledArchiverInfo{
    "Probably bunged-up archiver info...shame on you.", kEnter, kWarn};
inline constexpr Message<Text> kListEncrypted{
    "The list of \"{}\" is encrypted.  List it in a terminal, where the archiver asks for the "
    "password itself?",
    kYesNo, kPlain};
inline constexpr Message<Text> kNotListed{
    "\"{}\" was not listed; the password may have been wrong.", kCancel, kWarn};
inline constexpr Message<> kNoListFile{"Can't open list file; bad doo-doo.", kCancel, kWarn};
inline constexpr Message<Text> kArchiveNotFound{"File \"{}\" not found.", kCancel, kWarn};
// The type is shown unquoted, as in kListedNoFiles.
inline constexpr Message<Text> kCantListType{"I lack sufficient info to list archives of type {}",
                                             kCancel, kPlain};
// The slot takes all warnings already joined into one text. The fixed note follows after a line
// break.
inline constexpr Message<Text> kEntryWarnings{
    "Warnings:\n\n{}\nNote that only List, Create and Extract commands were checked.", kEnter,
    kInfo};
// The archiver's name fills the slot, and Yes or No is returned.
inline constexpr Message<Text> kDosArchiver{
    "Are you sure you want to run that DOS archiver \"{}\"?\n\nIt won't work...", kYesNo,
    kPlain};
inline constexpr Message<> kSelectListLine{"Select text from the listbox first.", kEnter,
                                           kPlain};
inline constexpr Message<> kFieldEmpty{"I need something in that field first.", kCancel,
                                       kPlain};
inline constexpr Message<> kEntryNeedsIdAndList{
    "An archiver needs an ID and a List-archive command (before any \";\"); ARCHIVER.BB2 "
    "cannot hold an entry without them.",
    kEnter, kWarn};
inline constexpr Message<Text> kFieldHoldsLineBreak{
    "The {} field holds a line break; each field of ARCHIVER.BB2 is one line.", kEnter, kWarn};
// The field's name, then the line's byte limit as a Count.
inline constexpr Message<Text, Count> kFieldTooLong{
    "The {} field is too long: a line of ARCHIVER.BB2 holds at most {} bytes.", kEnter, kWarn};
inline constexpr Message<> kRewriteArchiverFile{
    "Changes recorded in memory.\n\nRewrite ARCHIVER.BB2 file?", kYesNo, kPlain};
// The file path, then the error number of the failed write.
inline constexpr Message<Text, SystemError> kArchiversNotSaved{
    "Can't write \"{}\": {}; the archivers were not saved.", kEnter, kWarn};
// An information icon for a file that could not be opened, while kArchiverFileUseless, for a file
// read but yielding nothing, warns.
inline constexpr Message<Text> kArchiverFileUnopened{
    "Unable to open \"{}\"; archive viewing disabled.", kEnter, kInfo};
inline constexpr Message<> kArchiverFileUseless{
    "Unable to get any useful information out of ARCHIVER.BB2; archive viewing disabled",
    kEnter, kWarn};
inline constexpr Message<> kNoArchiversToSave{"No info to save!", kCancel, kPlain};
inline constexpr Message<> kSavingArchiversToDefault{
    "Saving ARCHIVER.BB2 to default directory.", kEnter, kInfo};
// The entry's number is a signed Number written in decimal: 3 reads "Entry #3".
inline constexpr Message<Number> kEntryNotWritable{
    "Entry #{} cannot be written to ARCHIVER.BB2 so that it reads back the same (a field too "
    "long for its line, or a line break in it); nothing was saved.",
    kCancel, kWarn};

// ---- The file manager

inline constexpr Message<> kNoTarget{
    "Try selecting a listbox item first.  Highlight one with a single click, or, for a file, "
    "type into the Filename: entry field.  Double-clicking a file causes the default action, "
    "viewing, to occur (or execution if an executable type and Launch mode is active.)",
    kCancel, kPlain};
// Yes/No, with the file name in the slot.
inline constexpr Message<Text> kOverwriteFile{"File \"{}\"already exists.  Overwrite?", kYesNo,
                                              kPlain};
// Four Text slots: the operation's name, the source, the target and the reason. The reason is Text
// here, not a SystemError.
inline constexpr Message<Text, Text, Text, Text> kTransferFailed{
    "{} of \"{}\" to \"{}\" failed:  {}", kCancel, kWarn};
// The same failure in a run of files; Retry where trying again can help.
inline constexpr Message<Text, Text, Text, Text> kTransferFailedInRun{
    "{} of \"{}\" to \"{}\" failed:  {}", Buttons::SkipAbort, kWarn};
// Tell passes back whichever of Retry, Skip or Abort the user picks, as messageBox returns it.
inline constexpr Message<Text, Text, Text, Text> kTransferFailedRetry{
    "{} of \"{}\" to \"{}\" failed:  {}", Buttons::RetrySkipAbort, kWarn};
inline constexpr Message<> kSelectionNotNormalFile{"Selection exists and is not a normal file",
                                                   kCancel, kWarn};
inline constexpr Message<Text> kPathnameExists{"Pathname \"{}\" exists.", kCancel, kWarn};
inline constexpr Message<Text> kDropNotLocal{
    "\"{}\" is not a file of this computer.  Only local files can be dropped here.", kCancel,
    kWarn};
inline constexpr Message<> kConfirmEndQx{"End QX?", kYesNo, kPlain};
// Three answers come back: Yes, No and Cancel.
inline constexpr Message<Text> kConfirmDelete{"Confirm: Do you really want to delete \"{}\"?",
                                              kYesNoCancel, kPlain};
// The path, then the error number of the failed delete.
inline constexpr Message<Text, SystemError> kDeleteFailed{"Delete of \"{}\" failed: {}",
                                                          kCancel, kPlain};
// Deleting to the trash: the same questions, and what the trash answers.
inline constexpr Message<Text> kConfirmTrash{
    "Confirm: Do you really want to move \"{}\" to the trash?", kYesNoCancel, kPlain};
// Two slots joined by "/": the parent directory, then the name. "/home/u" and "docs" read
// "/home/u/docs".
inline constexpr Message<Text, Text> kConfirmTrashDirectory{
    "Move directory \"{}/{}\" with all it holds to the trash?", kYesNo, kPlain};
// The name, then the error number the trash refused with, shown in parentheses.
inline constexpr Message<Text, SystemError> kNoTrash{
    "\"{}\" cannot go to the trash: its file system has no trash you may use ({}).\n\n"
    "Delete it for good?",
    kYesNoCancel, kWarn};
inline constexpr Message<Text> kAlreadyInTrash{
    "\"{}\" is in the trash already.\n\nDelete it for good?", kYesNoCancel, kWarn};
inline constexpr Message<Text> kHoldsTrash{
    "\"{}\" holds the trash, so it cannot go there.\n\n"
    "Delete it for good, with all that is in the trash?",
    kYesNoCancel, kWarn};
// OK or Cancel comes back, with the name and the system's error text in the message.
inline constexpr Message<Text, SystemError> kTrashFailed{
    "Move of \"{}\" to the trash failed:  {}", kOkCancel, kWarn};
inline constexpr Message<> kNothingToUndo{"There is no delete to undo.", kCancel, kPlain};
// A single Text slot for the name that was not restored.
inline constexpr Message<Text> kRestoreNameTaken{
    "\"{}\" was not restored: something of that name is there now.  It stays in the trash.",
    kOkCancel, kWarn};
inline constexpr Message<Text> kRestoreGone{"\"{}\" is no longer in the trash.", kOkCancel,
                                            kWarn};
// The name, then the error number of the failed restore.
inline constexpr Message<Text, SystemError> kRestoreFailed{
    "Restoring \"{}\" from the trash failed:  {}", kOkCancel, kWarn};
// The source, the target, then the error number.
inline constexpr Message<Text, Text, SystemError> kDirectoryMoveFailed{
    "Move of \"{}\" to \"{}\" failed: {}", kCancel, kWarn};
// The directory, then the error number. kDirectoryNotRemovedFor adds the entry that could not be
// deleted.
inline constexpr Message<Text, SystemError> kDirectoryNotRemoved{
    "Unable to remove directory \"{}\":  {}", kCancel, kWarn};
// The same when an entry inside could not be deleted: that entry and why.
inline constexpr Message<Text, Text, SystemError> kDirectoryNotRemovedFor{
    "Unable to remove directory \"{}\":  \"{}\" could not be deleted:  {}", kCancel, kWarn};
// The same parent-then-name pair as kConfirmTrashDirectory.
inline constexpr Message<Text, Text> kSystemDirectory{
    "WARNING:  \"{}/{}\" smells like a system directory!", kEnter, kPlain};
inline constexpr Message<> kWhyRemoveThat{"Why would you want to remove that?", kCancel, kPlain};
inline constexpr Message<> kIDontThinkSo{"I don't think so.", kCancel, kPlain};
// The same parent-then-name pair, with Yes, No or Cancel as answers.
inline constexpr Message<Text, Text> kWipeDirectory{
    "WARNING:  This can destroy a lot of data fast!\n\nWipe files and subdirectories of "
    "\"{}/{}\", too?",
    kYesNoCancel, kPlain};
// The same pair, then the error number. kDirectoryStaysFor inserts the entry that could not be
// deleted before the error.
inline constexpr Message<Text, Text, SystemError> kDirectoryStays{
    "Unable to remove directory \"{}/{}\":  {}", kEnter, kWarn};
inline constexpr Message<Text, Text, Text, SystemError> kDirectoryStaysFor{
    "Unable to remove directory \"{}/{}\":  \"{}\" could not be deleted:  {}", kEnter, kWarn};
// A plain string, not a Message: it has no slots, buttons or icon, so it cannot be passed to Tell.
inline constexpr const char* kNewDirectoryPrompt = "Enter name for new directory:";
inline constexpr Message<Text> kNotADirectory{"\"{}\" exists and isn't a directory.", kCancel,
                                              kWarn};
inline constexpr Message<Text> kCreateDirectory{"Directory \"{}\" doesn't exist.  Create it?",
                                                kYesNo, kPlain};
// The path, then the error number of the failed creation.
inline constexpr Message<Text, SystemError> kDirectoryNotCreated{"Creation of \"{}\" failed:  {}",
                                                                 kCancel, kWarn};
// The path, then the error number.
inline constexpr Message<Text, SystemError> kCantReadAttributes{
    "Can't read attributes of \"{}\":  {}", kCancel, kWarn};
// The reason here is a Text, unlike kCantReadAttributes, which takes an error number.
inline constexpr Message<Text, Text> kCantSetAttributes{"Can't set attributes of \"{}\":  {}",
                                                        kCancel, kWarn};
// Seven slots in order: five Texts (what was queried, the file system, the volume, the size and
// the used space), then a Count for the used percentage, then the available size as Text. The
// sizes in GiB arrive already formatted as text.
inline constexpr Message<Text, Text, Text, Text, Text, Count, Text> kDiskInfo{
    "Disk info {}:\n\nFile system: {}\nVol: \"{}\"\nSize: {} GiB\nUsed: {} GiB ({}%)\n"
    "Available: {} GiB",
    kOk, kInfo};
inline constexpr Message<> kMaskBlank{"The mask entry field is blank; nothing to save.", kCancel,
                                      kPlain};
inline constexpr Message<> kMaskInList{"The current mask is already in the list box.", kCancel,
                                       kPlain};
inline constexpr Message<> kHighlightMask{"Highlight a mask in the list box first.", kCancel,
                                          kPlain};
inline constexpr Message<> kNoArchiversLoaded{"ARCHIVER.BB2 wasn't loaded.", kCancel, kPlain};
// The drive Text, then the error number; the text adds a final period after it.
inline constexpr Message<Text, SystemError> kCurrentPathError{
    "Error accessing current path on drive {}: {}.", kCancel, kWarn};
inline constexpr Message<> kWorkDirectorySmell{
    "This smells strongly of being an QX working directory.  Be very careful; you shouldn't "
    "be in here.",
    kEnter, kPlain};
inline constexpr Message<Text> kDoesNotExist{"\"{}\" doesn't exist.", kCancel, kWarn};
// The folder's name, then a caller-worded reason after a blank line.
inline constexpr Message<Text, Text> kFolderNotCreated{"Folder \"{}\" creation failed.\n\n{}",
                                                       kCancel, kWarn};
// The same shape as kFolderNotCreated, for a named object.
inline constexpr Message<Text, Text> kNamedObjectNotCreated{
    "Object \"{}\" creation failed.\n\n{}", kCancel, kWarn};
inline constexpr Message<> kMustBeWorkplace{"Must be running as WorkPlace.", kCancel, kPlain};
// A help entry with OK and Cancel rather than the Enter of most help entries.
inline constexpr Message<> kCannedCommandsHelp{
    "Pick a command from the listbox, then click Run It, or click Back to get a command line.  "
    "Click Cancel to abort and return from whence you came.",
    kOkCancel, kInfo};
// Also OK and Cancel, with no slots.
inline constexpr Message<> kCommandToRunHelp{
    "Enter the command to run on the selected files (for instance, TYPE or SOMEPROG.EXE), then "
    "click Okay.  Click Cancel to abort.",
    kOkCancel, kInfo};
inline constexpr Message<> kFileInfoHelp{
    "Change the file's time, date and attributes if desired, then click Okay.  Click Cancel to "
    "abort.",
    kEnter, kInfo};
inline constexpr Message<> kSelectFilesFirst{"Select some files first.", kCancel, kPlain};
inline constexpr Message<> kSelectCommandFirst{"Select a command first.", kCancel, kPlain};
inline constexpr Message<Text> kSkippedSameFile{
    "\"{}\" skipped; can't copy/moveon top of the same file.", kOkCancel, kPlain};
inline constexpr Message<Text> kTargetExists{"Target \"{}\" exists: Overwrite?", kYesNoCancel,
                                             kPlain};
// The source, the target, then the error number. kMassMoveFailed keeps the same order.
inline constexpr Message<Text, Text, SystemError> kMassCopyFailed{
    "Copy of \"{}\" to \"{}\" failed:  {}", kOkCancel, kWarn};
inline constexpr Message<Text, Text, SystemError> kMassMoveFailed{
    "Move of \"{}\" to \"{}\" failed:  {}", kOkCancel, kWarn};
// The path, then the error number. OK or Cancel comes back.
inline constexpr Message<Text, SystemError> kMassDeleteFailed{"Delete of \"{}\" failed:  {}",
                                                              kOkCancel, kWarn};

// ---- The viewer and editor

inline constexpr Message<Text> kTextNotFound{"\"{}\" not found.", kEnter, kInfo};
// The replacement fills the slot as written. A "{}" inside it stays, because FillSlots never scans
// inserted values.
inline constexpr Message<Text> kReplaceWith{"Replace with \"{}\"?", kYesNoCancel, kPlain};
inline constexpr Message<Text> kCantFindOrOpen{"Can't find or open \"{}\"", kCancel, kPlain};
inline constexpr Message<Text> kCantOpenFile{"Can't open file \"{}\"", kEnter, kWarn};
inline constexpr Message<> kSaveChanges{"Current file has changed.  Save changes?", kYesNo,
                                        kPlain};
// The only entry with Buttons::OverwriteReload. The text offers three choices: overwrite, reload
// and cancel.
inline constexpr Message<Text> kChangedOnDisk{
    "\"{}\" was changed on disk since it was opened or saved here.  Overwrite it with this "
    "text, reload it from the disk (this text's changes are lost), or cancel?",
    Buttons::OverwriteReload, kWarn};
// The file that changed on disk, then the path where the automatic save went instead.
inline constexpr Message<Text, Text> kAutosavedBeside{
    "\"{}\" was changed on disk since it was opened or saved here, so the automatic save "
    "went to \"{}\" instead.",
    kCancel, kWarn};
inline constexpr Message<Text> kPasswordSetByPolicy{
    "The password is set by the administrator in \"{}\" and cannot be changed here.",
    kEnter, kInfo};
// The lock file's path, then the reason as Text. Marked as an error, since the text says QX does
// not start without it.
inline constexpr Message<Text, Text> kSecurePolicyRefused{
    "The administrator's lock \"{}\" cannot be used: {}.  QX does not start without it; "
    "ask the administrator to make it a file owned by root, readable by all (mode 0644).",
    kEnter, kError};
// The changed file, then the refused path for the automatic save.
inline constexpr Message<Text, Text> kAutosaveBesideRefused{
    "\"{}\" was changed on disk, and \"{}\", where the automatic save would go, is a link or "
    "not a file of yours: nothing was saved.",
    kCancel, kWarn};
// The path, then the error number.
inline constexpr Message<Text, SystemError> kNewFileNotSaved{
    "\"{}\" was not saved: {}.  Nothing was written.", kCancel, kWarn};
// The path, then the error number. The text states that the old contents were written back.
inline constexpr Message<Text, SystemError> kSaveFailedPutBack{
    "\"{}\" could not be saved: {}.  Its old contents were written back; this text is still "
    "here.",
    kCancel, kWarn};
// The interrupted file, then the file that holds its old contents. Yes or No is returned.
inline constexpr Message<Text, Text> kLeftOverBackup{
    "A save of \"{}\" was interrupted; its old contents are in \"{}\".  Open that text "
    "instead, to save it back?",
    kYesNo, kWarn};
inline constexpr Message<> kLoseChanges{"Current file has changed.  Lose changes?", kYesNo,
                                        kPlain};
inline constexpr Message<> kSearchHelp{"Enter a search string and optional replace string.",
                                       kEnter, kInfo};
inline constexpr Message<> kNotNormalFile{"File exists but is not a normal file.", kCancel,
                                          kWarn};
// Yes means overwrite and No means append, as the text maps them. Cancel is the third answer.
inline constexpr Message<Text> kOverwriteOrAppend{
    "File \"{}\" exists.\n\nOverwrite = Yes\n\nAppend = No\n\nOverwrite?", kYesNoCancel,
    kPlain};
inline constexpr Message<Text> kOverwrite{"File \"{}\" exists.\n\nOverwrite?", kYesNo, kPlain};
inline constexpr Message<> kNoTextSelected{"No text in selection.", kCancel, kInfo};
inline constexpr Message<> kSaveAsUtf8{
    "The text holds characters that Latin-1, the file's encoding, cannot hold.\n\nOK saves it "
    "as UTF-8, converting the whole text; Cancel saves nothing.",
    kOkCancel, kWarn};
inline constexpr Message<> kWipeText{"Wipe current file?", kYesNo, kPlain};
inline constexpr Message<> kReadError{"Read error.", kEnter, kWarn};
inline constexpr Message<> kNotAllImported{"Entire file not imported.", kEnter, kWarn};
inline constexpr Message<Text> kCantOpenForOutput{"Unable to open file \"{}\" for output.",
                                                  kCancel, kWarn};
// The file, the directory where the backup failed, then the error number.
inline constexpr Message<Text, Text, SystemError> kNoBackupMade{
    "Write error\n\n\"{}\" was not saved: no backup copy could be made in \"{}\": {}.  The "
    "file is as it was.",
    kEnter, kPlain};
// The error sits in the middle: the file, the error number, then the path holding the old
// contents.
inline constexpr Message<Text, SystemError, Text> kWriteFailedBackupKept{
    "Write error\n\n\"{}\" could not be written: {}.  The file's old contents are in \"{}\".",
    kEnter, kPlain};

// ---- Archives: the contents window, Build Archive and Convert

inline constexpr Message<> kInsufficientArchiverInfo{
    "Insufficient archiver info to perform task.", kCancel, kPlain};
inline constexpr Message<> kHighlightFile{"Highlight a file first.", kCancel, kPlain};
inline constexpr Message<Text> kInexactName{
    "The archiver's list does not give the exact name of \"{}\", so QX cannot name it to the "
    "archiver.  Use the archiver itself for this member.",
    kCancel, kWarn};
// The member's name, then the edited member that shares its file name.
inline constexpr Message<Text, Text> kSameFileNameAsEdited{
    "\"{}\" has the same file name as the edited \"{}\".  Use Refresh to put that one back "
    "first, or Rescan to let its copy go.",
    kCancel, kWarn};
inline constexpr Message<Text> kMemberIsLink{
    "\"{}\" is a symbolic link in the archive; QX does not open links from an archive.",
    kCancel, kWarn};
inline constexpr Message<Text> kNotExtracted{"\"{}\" could not be extracted from the archive.",
                                             kCancel, kWarn};
// The first slot is unquoted, so the caller passes the name with any quoting it wants. The exit
// code is a signed Number. The last Text follows "place." directly, so an empty one adds nothing.
inline constexpr Message<Text, Number, Text> kExtractFailed{
    "{} could not be extracted: the archiver ended with exit code {}.  Nothing was put in "
    "place.{}",
    kCancel, kWarn};
// The same three slots as kExtractFailed: the name, the exit code and trailing text.
inline constexpr Message<Text, Number, Text> kSpecialFileFailed{
    "{} could not be extracted: the archiver ended with exit code {}.  It is a hard link (or "
    "another special file) that the archiver makes only where the file it links to lands: "
    "extract it with its folders.  Nothing was put in place.{}",
    kCancel, kWarn};
// The member, the error number, then how many members were put in place: 4 reads "4 were".
inline constexpr Message<Text, SystemError, Count> kNotPutInPlace{
    "\"{}\" was extracted but could not be put in place: {}.  It and the members after it "
    "were not extracted; {} were.",
    kCancel, kWarn};
inline constexpr Message<Text, SystemError> kCantExtractInto{
    "Nothing can be extracted into \"{}\": {}.", kCancel, kWarn};
// The exit code first, then the count of extracted entries, then trailing text joined to the last
// sentence.
inline constexpr Message<Number, Count, Text> kExtractedPartly{
    "The archiver ended with exit code {}.  The {} files and folders it extracted were put in "
    "place, but a member it names below may be missing or incomplete.{}",
    kCancel, kWarn};
// An unquoted name slot, as in kExtractFailed.
inline constexpr Message<Text> kNothingExtracted{
    "{} was not extracted: the archiver ended well but made no file.", kCancel, kWarn};
// The Count is the number of device nodes that were dropped: 2 reads "2 device nodes".
inline constexpr Message<Count> kDevicesDropped{
    "{} device nodes in the archive were not extracted (Config, Toggles, Modus Operandi, "
    "Keep Devices and Set-ID Bits keeps them).",
    kCancel, kInfo};
inline constexpr Message<Text> kMemberThroughLink{
    "\"{}\" was not extracted: its place in the extraction directory is a symbolic link or "
    "lies below one, which could lead it outside.  Nothing was extracted.",
    kCancel, kWarn};
// The shared name, then how many members carry it: 3 reads "the name of 3 members".
inline constexpr Message<Text, Count> kDuplicateMember{
    "\"{}\" is the name of {} members of the archive, and the archiver cannot be told which "
    "one is meant.  Use the archiver itself for these members.",
    kCancel, kWarn};
// The exit code, then trailing text placed straight after the period.
inline constexpr Message<Number, Text> kMembersNotDeleted{
    "The marked members were not deleted: the archiver ended with exit code {}.{}", kCancel,
    kWarn};
// The archive, the exit code, then trailing text.
inline constexpr Message<Text, Number, Text> kArchiverCouldNotList{
    "The archiver could not list \"{}\": it ended with exit code {}.{}", kCancel, kWarn};
// The same three slots as kArchiverCouldNotList.
inline constexpr Message<Text, Number, Text> kListingIncomplete{
    "The list of \"{}\" is incomplete: the archiver ended with exit code {} and may have "
    "listed only some members.{}",
    kCancel, kWarn};
// The folder, then one unmarked member inside it as an example.
inline constexpr Message<Text, Text> kFolderNotEmpty{
    "The folder \"{}\" holds members that are not marked, such as \"{}\"; the archiver might "
    "delete them with it.  Mark them too, or unmark the folder.",
    kCancel, kWarn};
// The singular form, with no slot. kFilesExist takes the count for two or more.
inline constexpr Message<> kOneFileExists{
    "1 file already exists in the extraction directory.  Do you still want to extract?", kYesNo,
    kPlain};
inline constexpr Message<Count> kFilesExist{
    "{} files already exist in the extraction directory.  Do you still want to extract?",
    kYesNo, kPlain};
inline constexpr Message<> kDeleteMember{
    "Are you sure you want to delete the highlighted file from the archive?", kYesNo, kPlain};
inline constexpr Message<> kDeleteMembers{
    "Are you sure you want to delete the highlighted files from the archive?", kYesNo, kPlain};
inline constexpr Message<Text> kPutBackEdited{
    "The edited copy of \"{}\" has changes the archive does not have.  Put it back into the "
    "archive?",
    kYesNoCancel, kPlain};
inline constexpr Message<> kNothingEdited{
    "You haven't editted a file from the archive.  Refresh lets you refresh (replace) a file "
    "from the archive that you've just editted.  Perhaps you meant Rescan instead?",
    kCancel, kPlain};
inline constexpr Message<Text> kEditedCopyGone{
    "\"{}\" can't be put back into the archive: the edited copy is no longer there.", kCancel,
    kWarn};
inline constexpr Message<Text> kNameLeadsOutside{
    "\"{}\" can't be put back into the archive: its name leads outside the working directory.",
    kCancel, kWarn};
inline constexpr Message<Text> kPathThroughLink{
    "\"{}\" can't be put back into the archive: its path in the working directory passes "
    "through a symbolic link.",
    kCancel, kWarn};
// The member name, then the error number after a colon.
inline constexpr Message<Text, SystemError> kCantPutBack{
    "\"{}\" can't be put back into the archive: {}", kCancel, kWarn};
// The member, the exit code, then trailing text, as in kArchiverCouldNotList.
inline constexpr Message<Text, Number, Text> kNotPutBack{
    "\"{}\" was not put back into the archive: the archiver ended with exit code {}.{}",
    kCancel, kWarn};
// The length the command line would have, then the limit.
inline constexpr Message<Count, Count> kCommandLineTooLong{
    "The command line would be {} bytes long, but a command may have at most {} bytes.  "
    "Nothing was run; mark fewer files and try again.",
    kCancel, kWarn};
// An unquoted name slot. Yes or No is returned.
inline constexpr Message<Text> kMemberEncrypted{
    "{} is encrypted.  Extract it in a terminal, where the archiver asks for the password "
    "itself?",
    kYesNo, kPlain};
inline constexpr Message<Text> kEncryptedNotDragged{
    "{} is encrypted and cannot be dragged out.  Use Extract: the archiver asks for the "
    "password in a terminal.",
    kCancel, kWarn};
inline constexpr Message<Text> kMayNotBeArchive{"{} may not be an archive.  View it?", kYesNo,
                                                kPlain};
inline constexpr Message<> kNoMatchingFiles{"No matching files.  Reset filemask to \"*\"?",
                                            kYesNo, kPlain};
inline constexpr Message<> kSpecifyDrive{"Warning:  it's a good idea to specify the drive.",
                                         kEnter, kPlain};
// Convert's question; the slot says what becomes of the old archive.
inline constexpr Message<Text> kConvertWarning{
    "Conversion runs on its own, its progress shown in a window of its own.  Folders are "
    "kept when both archivers can store them; otherwise every member is stored under its "
    "file name alone.  {}  If an archiver reports an error, the new archive is erased and "
    "the old archive is kept.  Are you sure you want to continue with conversion?",
    kYesNo, kPlain};
// kConvertErasesOld and kConvertKeepsOld are plain strings that fill kConvertWarning's slot. The
// slot sits between two sentences, so each is a full sentence ending in a period.
inline constexpr const char* kConvertErasesOld =
    "The old archive will be erased when the conversion succeeds.";
inline constexpr const char* kConvertKeepsOld = "The old archive is kept.";
inline constexpr Message<Text> kSharedFileName{
    "More than one member is named \"{}\" without its folders: converted, only one would be "
    "kept.  Nothing was converted.",
    kCancel, kWarn};
inline constexpr Message<Text> kNewArchiveExists{
    "\"{}\" exists already.  Nothing was converted.", kCancel, kWarn};
// The directory fills the slot without quotes.
inline constexpr Message<Text> kNoConversionDirectory{"Can't create conversion directory {}",
                                                      kCancel, kWarn};
// The script path, then the error number.
inline constexpr Message<Text, SystemError> kConversionNotStarted{
    "The conversion script {} could not be started: {}", kCancel, kWarn};
inline constexpr Message<> kNeedArchiveType{"Need an archive type.", kCancel, kPlain};
inline constexpr Message<> kNeedArchiveName{"Need an archive name.", kCancel, kPlain};
// OK or Cancel with an information icon.
inline constexpr Message<> kCreateInsteadOfMove{
    "Using create instead of move; no move command given for this archive type.", kOkCancel,
    kInfo};
inline constexpr Message<> kQueueOverflow{"Buffer overflow; can't add more.", kCancel, kWarn};
// The error number is the only slot. No program name is shown.
inline constexpr Message<SystemError> kArchiverNotStarted{
    "The archiver could not be started: {}", kCancel, kWarn};
// The two source names that would collide inside the archive.
inline constexpr Message<Text, Text> kSameStoredName{
    "\"{}\" and \"{}\" would be stored in the archive under the same name.  Remove one "
    "of them, or build with Include Directories.",
    kCancel, kWarn};

}  // namespace qx::msg
