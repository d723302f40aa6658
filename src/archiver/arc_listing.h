#pragma once
// Listing an archive: its archiver's list command runs with its output read
// through a pipe, and the lines between the start and end lines become
// ArcEntry lines as they arrive. Entries with the same signature are tried in
// turn on the kept output; one that works in place of an earlier one moves
// ahead of it. Archiver Details sees the output as ARCTMP.$$$ of the work
// directory.
#include <optional>
#include <string>

#include "archiver/arc_entry.h"
#include "archiver/arc_type.h"
#include "archiver/archiver_details.h"
#include "archiver/list_output.h"
#include "platform/desktop.h"

namespace qx {

inline constexpr const char* kListFileName = "ARCTMP.$$$";

// Where a listing hands its members as it cuts them, in the archiver's order,
// on the thread that lists.
class ListingSink {
 public:
  virtual ~ListingSink() = default;
  // More members.
  virtual void listed(ArcEntryList&& batch) = 0;
  // The members handed so far are void: the output is cut again.
  virtual void restart() = 0;
};

// What listing needs of its surroundings.
struct ListingContext {
  ArcTypeList& list;
  Desktop& desktop;
  ArchiverDetails& details;
  WindowId owner = kDesktopWindow;
  // When set, the members go here as they are cut, and a listing's result
  // holds none of them.
  ListingSink* sink = nullptr;
  // Set when a quit request met while waiting or reading ended the listing;
  // the pump took it out of the queue, so the caller passes it on.
  bool quitSeen = false;
  // Set when the user cancelled the archiver: what the sink got so far is
  // only part of the archive, listed by `cancelledType`.
  bool cancelled = false;
  const ArcType* cancelledType = nullptr;
};

struct ArchiveListing {
  ArcEntryList entries;           // empty when they went to the context's sink
  const ArcType* type = nullptr;  // the entry whose listing produced them
  // The archiver ended with an error or wrote one (a damaged archive): the
  // members may be only some of those in the archive.
  bool incomplete = false;
};

// "<workDir>/ARCTMP.$$$": the output as Archiver Details is shown it; it is
// removed when the dialog closes.
std::string ListFilePath(const std::string& workDir);

// Lists `path` with the list command run in `workDir`; nothing when it is
// missing, not recognised, cancelled, or no entry of its signature works
// (after the messages and questions that apply).
std::optional<ArchiveListing> ListArchive(ListingContext& context, const std::string& path,
                                          const std::string& workDir);

}  // namespace qx
