/*
 * Shows the Select Archiver dialog for Build and Convert, with the list's first archiver chosen in
 * advance.
 */
#include "contents/qt_archiver_chooser.h"

#include "archiver/archiver_dialogs.h"

namespace qx {

bool QtArchiverChooser::chooseArchiver(WindowId owner, const ArcTypeList& list,
                                       const ArcType*& choice) {
  choice = list.head();
  return SelectArchiver(desktop_, owner, list, choice);
}

}  // namespace qx
