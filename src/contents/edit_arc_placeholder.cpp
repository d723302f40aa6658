// Stands in for the archiver dialogs until they are merged; the Select
// Archiver and Archiver Details dialogs replace this file.
#include "archiver/archiver_dialogs.h"
#include "frame/later_features.h"

namespace qx {

void EditChosenArchiver(Desktop& desktop, WindowId owner) {
  ShowNotAvailable(desktop, owner, "Edit Arc");
}

}  // namespace qx
