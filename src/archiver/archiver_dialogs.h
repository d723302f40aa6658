#pragma once
// The archiver dialogs as other windows open them: Archiver Details on one
// entry, Select Archiver over the list, and the master window's "Add
// Arch~iver" and "~Edit Archiver".
#include <optional>
#include <string>

#include "archiver/arc_type.h"
#include "platform/desktop.h"

namespace qx {

// What Archiver Details opens on.
struct EditArchiverRecord {
  ArcType* type = nullptr;                // the entry to edit; without one the dialog closes at once
  std::optional<std::string> listFile;    // raw list output shown beside the fields
  std::optional<std::string> archive;     // the archive being listed
  bool adding = false;                    // a new entry, appended to the list on Okay
};

// Archiver Details. True when closed with Okay: the entry has then been
// changed in memory (and appended when it is being added), and ARCHIVER.BB2
// rewritten when the user chose to.
bool EditArchiver(Desktop& desktop, WindowId owner, ArcTypeList& list,
                  const EditArchiverRecord& record);

// Select Archiver. `choice` is none on entry for the any-entry use, and the
// head of the list for the creating use (entries that cannot create archives
// are refused there). True with `choice` set to the entry taken; false with
// `choice` none.
bool SelectArchiver(Desktop& desktop, WindowId owner, const ArcTypeList& list,
                    const ArcType*& choice);

// "Add Arch~iver": a new entry with every field empty or 0 in Archiver
// Details; discarded unless the dialog closes with Okay. Works on the
// process's list of archivers; the first entry of a run that started without
// any turns archive functions on and makes the work directory.
bool AddArchiver(Desktop& desktop, WindowId owner);

// "~Edit Archiver" and the contents window's Edit Arc: Select Archiver over
// every entry of the process's list, then Archiver Details on the one chosen,
// with no list output.
void EditChosenArchiver(Desktop& desktop, WindowId owner);

}  // namespace qx
