#pragma once
// OpenRequest, the single way to open a file as an archive or to view it when
// it is none: the listing and the choice of viewer. The window side
// (contents_window.h, OpenArchive) creates the window or opens the viewer.
#include <optional>
#include <string>

#include "archiver/arc_entry.h"
#include "archiver/arc_listing.h"
#include "archiver/arc_type.h"
#include "archiver/archiver_details.h"
#include "frame/settings.h"
#include "platform/desktop.h"

namespace qx {

struct OpenRequest {
  std::string path;
  WindowId owner = kDesktopWindow;  // the desktop when none
  bool independent = false;         // the new window gets no owner
  bool viewOnly = false;            // a file viewed instead is never opened for editing
  std::optional<ArcType> arcType;   // out: the archiver that listed the file
  ArcEntryList entries;             // the listing, when the caller has one
};

// How a listing that opened nothing ended.
struct ListingEnd {
  bool quitSeen = false;   // a quit request ended it
  bool cancelled = false;  // the user cancelled the archiver
  const ArcType* cancelledType = nullptr;  // the archiver that was listing then
  bool incomplete = false;  // a listing came, but the archiver failed part way
};

// Lists `path` with the loaded archivers under the wait pointer (a failed
// entry may be put right in `details`), the list command running in `dir`,
// its members handed to `sink` as they are cut. A listing comes back only
// when it yielded members, with the archiver that listed them.
std::optional<ArchiveListing> ListArchiveFile(Desktop& desktop, ArchiverDetails& details,
                                              WindowId owner, const std::string& path,
                                              const std::string& dir, ListingSink& sink,
                                              ListingEnd& end);

enum class ViewWay { Nothing, External, BuiltIn };

// For a file that is no archive: after "may not be an archive" (when asked
// for), starts the external viewer for its extension, or tells the caller to
// open the built-in viewer. `confirm` asks first only while archivers exist,
// and never for a file whose content is text.
ViewWay ViewInsteadOfListing(Desktop& desktop, const Settings& settings, WindowId owner,
                             const std::string& path, bool confirm);

}  // namespace qx
