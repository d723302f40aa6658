#include "contents/open_request.h"

#include "archiver/arc_listing.h"
#include "archiver/archivers.h"
#include "frame/delete_files.h"
#include "frame/file_search.h"
#include "frame/frame_state.h"
#include "frame/messages.h"
#include "frame/work_directory.h"
#include "launch/viewers.h"

namespace qx {

std::optional<ArchiveListing> ListArchiveFile(Desktop& desktop, ArchiverDetails& details,
                                              WindowId owner, const std::string& path,
                                              const std::string& dir, bool& quitSeen) {
  ListingContext context{TheArchivers().arcTypes, desktop, details, owner};
  std::optional<ArchiveListing> listing;
  {
    const PointerGuard wait(desktop, Pointer::Wait);
    listing = ListArchive(context, path, dir);
    DeleteFormatted(ListFilePath(dir));
  }
  quitSeen = context.quitSeen;
  if (!listing || listing->entries.empty() || !listing->type) return std::nullopt;
  return listing;
}

bool ListRequest(Desktop& desktop, ArchiverDetails& details, OpenRequest& request,
                 bool& quitSeen) {
  request.entries = ArcEntryList();
  request.arcType.reset();
  quitSeen = false;
  if (TheArchivers().arcTypes.empty()) return false;
  std::optional<ArchiveListing> listing =
      ListArchiveFile(desktop, details, request.owner, request.path, TheWorkDirectory().name,
                      quitSeen);
  if (!listing) return false;
  request.entries = std::move(listing->entries);
  request.arcType = *listing->type;
  return true;
}

ViewWay ViewInsteadOfListing(Desktop& desktop, WindowId owner, const std::string& path,
                             bool confirm) {
  if (!PathExists(path)) return ViewWay::Nothing;
  const Settings& settings = TheFrame().settings;
  if (confirm && settings.ConfirmView &&
      ShowMessage(desktop, {Buttons::YesNo, Icon::None}, owner,
                  "%s may not be an archive.  View it?", path.c_str()) != Answer::Yes)
    return ViewWay::Nothing;
  const std::string viewer = ViewerFor(settings, path);
  if (viewer.empty()) return ViewWay::BuiltIn;
  StartViewerProgram(desktop, owner, viewer, path);
  return ViewWay::External;
}

}  // namespace qx
