/*
 * Opening a file takes two steps: list it as an archive, then view it when no listing came.
 * ListArchiveFile copies how the listing ended into a ListingEnd, which the caller reads even when
 * no listing comes back. ViewInsteadOfListing then picks an external viewer, the built-in one, or
 * nothing.
 */
#include "contents/open_request.h"

#include "archiver/arc_listing.h"
#include "archiver/archivers.h"
#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "frame/text_content.h"
#include "launch/viewers.h"

namespace qx {

std::optional<ArchiveListing> ListArchiveFile(Desktop& desktop, ArchiverDetails& details,
                                              WindowId owner, const std::string& path,
                                              const std::string& dir, ListingSink& sink,
                                              ListingEnd& end) {
  ListingContext context{TheArchivers().arcTypes, desktop, details, owner, &sink};
  std::optional<ArchiveListing> listing;
  {
    const PointerGuard wait(desktop, Pointer::Wait);
    listing = ListArchive(context, path, dir);
  }
  // The end is filled before the check below, so a cancel or a quit is reported even when no
  // listing comes back.
  end.quitSeen = context.quitSeen;
  end.cancelled = context.cancelled;
  end.cancelledType = context.cancelledType;
  if (!listing || !listing->type) return std::nullopt;
  end.incomplete = listing->incomplete;
  return listing;
}

ViewWay ViewInsteadOfListing(Desktop& desktop, const Settings& settings, WindowId owner,
                             const std::string& path, bool confirm) {
  if (!PathExists(path)) return ViewWay::Nothing;
  // A text file is meant for viewing: nothing to ask.
  if (confirm && settings.confirmView && !FileHoldsText(path) &&
      Tell(desktop, owner, msg::kMayNotBeArchive, path) != Answer::Yes)
    return ViewWay::Nothing;
  const std::string viewer = ViewerFor(settings, path);
  // With no external viewer named, the caller opens the built-in viewer.
  if (viewer.empty()) return ViewWay::BuiltIn;
  StartViewerProgram(desktop, owner, viewer, path);
  return ViewWay::External;
}

}  // namespace qx
