/*
 * Opens the Archiver Details dialog on the entry that list.edit(type) gives, as an existing entry;
 * true when accepted.
 */
#include "archiver/qt_archiver_details.h"

#include "archiver/archiver_dialogs.h"

namespace qx {

bool DialogArchiverDetails::edit(WindowId owner, ArcTypeList& list, const ArcType* type,
                                 const std::optional<std::string>& listFile,
                                 const std::string& archive) {
  return EditArchiver(desktop_, owner, list, {&list.edit(type), listFile, archive, false});
}

}  // namespace qx
