/*
 * Maps resource string ids to their English message texts, kept in one table that is built on the
 * first call. Some texts hold printf-style slots (%s, %lu, %c) for callers to fill.
 */
#include "resources/string_table.h"

#include <map>

namespace qx {

std::optional<std::string> StringTableText(int id) {
  // A function-local static is initialized once, on the first call, as the language guarantees;
  // later calls only look it up.
  static const std::map<int, std::string> table = {
      {IDS_ASSOCSCREWED, "Your QXASSOC.QX2 is screwed up."},
      {IDS_WINCREATEFAILED, "Window creation failed."},
      {IDS_HELPLOADFAILED, "Failed to load help manager.  Help disabled."},
      {IDS_NOMEMORY, "Not enough memory."},
      {IDS_ERRCURPATH, "Error %lu accessing current path on drive %c."},
      {IDS_NOARCHIVERBB2, "ARCHIVER.BB2 wasn't loaded."},
      {IDS_WORKDIRSMELL,
       "This smells strongly of being an QX working directory.  Be very careful; you "
       "shouldn't be in here."},
      {IDS_NOTEXECUTABLEVIEW, "This file doesn't appear to be executable. View it?"},
      {IDS_MUSTBEWORKPLACE, "Must be running as WorkPlace."},
      {IDS_PROGNOTFOUND, "Program \"%s\" not found."},
      {IDS_NOTEXECUTABLE, "File \"%s\" doesn't appear to be executable."},
      {IDS_APPTYPEFAILED,
       "The program-type query choked trying to determine the application type for \"%s\": "
       "%s."},
      {IDS_MASKINUSE, "Mask \"%s\" already in use; replace existing entry?"},
      {IDS_DELETEASSOC, "Delete association for \"%s\"?"},
      {IDS_SAMEGROUP, "Can't copy/move to same Group!"},
      {IDS_NOPROGRAMS, "There are no programs in this Group."},
      {IDS_HILITEPROGRAM, "Highlight a program first."},
      {IDS_NOOTHERGROUPS, "No other Groups exist."},
      {IDS_HILITEGROUP, "Highlight a Group first."},
      {IDS_NOGROUPS, "There aren't any Groups.  Try adding one."},
      {IDS_GROUPNOTEMPTY, "Group is not empty. Remove all programs and try again."},
      {IDS_INCOMPLETE, "Information is incomplete."},
      {IDS_CONFIRMDELETE, "Confirm: Do you really want to delete \"%s\"?"},
      {IDS_INSUFFICIENTARCINFO, "Insufficient archiver info to perform task."},
      {IDS_CANTSAVEDIR, "Can't save current directory."},
      {IDS_CANTRESTOREDIR, "Can't restore saved directory."},
      {IDS_CANTSWITCHDIR, "Can't switch to directory \"%s\"."},
      {IDS_HILITEFILE, "Highlight a file first."},
      {IDS_NEWDIRNAME, "Enter name for new directory:"},
      {IDS_ENTERTEXT,
       "Enter the desired text into the entry field.  Click Okay when done, or Cancel to "
       "abort."},
      {IDS_MASKBLANK, "The mask entry field is blank; nothing to save."},
      {IDS_MASKINLIST, "The current mask is already in the list box."},
      {IDS_HILITEMASK, "Highlight a mask in the list box first."},
  };
  // An id missing from the table gives nullopt rather than an empty string, so callers can tell an
  // unknown id from a text.
  auto it = table.find(id);
  if (it == table.end()) return std::nullopt;
  // The found text is returned as a copy; the table itself never changes.
  return it->second;
}

}  // namespace qx
