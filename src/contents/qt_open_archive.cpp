// Opening an archive: its contents window as soon as the listing gives the first
// members, else, for a file that is no archive, the viewer.
#include "contents/contents_window.h"

#include "archiver/archivers.h"
#include "contents/qt_listing_sinks.h"
#include "frame/frame_state.h"
#include "frame/work_directory.h"
#include "viewer/viewer_record.h"
#include "viewer/viewer_window.h"

namespace qx {

QWidget* OpenArchive(const ContentsDoors& doors, OpenRequest& request, bool fromCommand) {
  Desktop& desktop = doors.desktop;
  OpeningSink sink(doors, request);
  ListingEnd end;
  std::optional<ArchiveListing> listing;
  // With no archivers loaded nothing is listed, and the file goes straight to the viewer without
  // the confirmation.
  if (!TheArchivers().arcTypes.empty())
    listing = ListArchiveFile(desktop, doors.details, request.owner, request.path,
                              TheWorkDirectory().name, sink, end);
  if (ContentsWindow* window = sink.window()) {
    // An opened window stays for a listing or a cancel; after a cancel it gets the cancelling
    // archiver and is marked not complete.
    if (listing || end.cancelled) {
      if (listing) request.arcType = *listing->type;
      window->listingEnded(listing ? listing->type : end.cancelledType,
                           listing && !listing->incomplete);
      return window;
    }
    // Members came, yet no listing was accepted and nothing was cancelled: the window is told to
    // abandon them before the viewer is tried.
    window->abandonListing();
  }
  if (end.cancelled) return nullptr;
  // A quit seen while listing is raised again here, and no viewer is opened.
  if (end.quitSeen) {
    desktop.requestQuit();
    return nullptr;
  }
  const ViewWay way =
      ViewInsteadOfListing(desktop, TheFrame().settings, request.owner, request.path,
                           !TheArchivers().arcTypes.empty());
  if (way != ViewWay::BuiltIn) return nullptr;
  unsigned options = kViewerMustExist;
  if (TheFrame().settings.editMode && !request.viewOnly) options |= kViewerEdit;
  if (fromCommand) options |= kViewerKeepPlace;
  return OpenViewerWindow(desktop, doors.features, request.path, options);
}
}  // namespace qx
