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
#include "platform/desktop.h"

namespace qx {

struct OpenRequest {
  std::string path;
  WindowId owner = kDesktopWindow;  // the desktop when none
  bool independent = false;         // the new window gets no owner
  bool viewOnly = false;            // a file viewed instead is never opened for editing
  std::optional<ArcType> arcType;   // out: the archiver that listed the file
  ArcEntryList entries;             // out: empty when the file is no archive
};

// Lists `path` with the loaded archivers under the wait pointer (a failed
// entry may be put right in `details`), the list
// output going to `dir` and deleted afterwards. Only a listing that yielded
// entries and names its archiver comes back. `quitSeen` tells that a quit
// request ended it.
std::optional<ArchiveListing> ListArchiveFile(Desktop& desktop, ArchiverDetails& details,
                                              WindowId owner, const std::string& path,
                                              const std::string& dir, bool& quitSeen);

// Lists the request's file with the loaded archivers (list output in the work
// directory, deleted afterwards). True when it yielded entries. `quitSeen`
// tells that a quit request ended the listing.
bool ListRequest(Desktop& desktop, ArchiverDetails& details, OpenRequest& request,
                 bool& quitSeen);

enum class ViewWay { Nothing, External, BuiltIn };

// For a file that is no archive: after "may not be an archive" (when asked
// for), starts the external viewer for its extension, or tells the caller to
// open the built-in viewer. `confirm` asks first only while archivers exist.
ViewWay ViewInsteadOfListing(Desktop& desktop, WindowId owner, const std::string& path,
                             bool confirm);

}  // namespace qx
