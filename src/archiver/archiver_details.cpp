/*
 * Holds the process-wide ArchiverDetails editor, which is whatever SetArchiverDetails installed,
 * or else a base instance that confirms nothing.
 */
#include "archiver/archiver_details.h"

namespace qx {

namespace {

ArchiverDetails& NoEditor() {
  static ArchiverDetails noEditor;
  return noEditor;
}

ArchiverDetails* installed = nullptr;

}  // namespace

ArchiverDetails& TheArchiverDetails() { return installed ? *installed : NoEditor(); }

void SetArchiverDetails(ArchiverDetails* details) { installed = details; }

}  // namespace qx
