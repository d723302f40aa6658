#pragma once
// Listing's retry path in windows: the Archiver Details dialog as the
// ArchiverDetails that listings offer when an entry fails.

namespace qx {

class Desktop;

// Installs the dialog with SetArchiverDetails; its boxes go to `desktop`.
void InstallQtArchiverDetails(Desktop& desktop);

}  // namespace qx
