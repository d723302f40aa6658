#pragma once
// Listing an archive: its archiver's list command runs with the output in
// ARCTMP.$$$ of the work directory, and the lines between the start and end
// lines become ArcEntry lines. Entries with the same signature are tried in
// turn; one that works in place of an earlier one moves ahead of it.
#include <optional>
#include <string>

#include "archiver/arc_entry.h"
#include "archiver/arc_type.h"
#include "archiver/archiver_details.h"
#include "platform/desktop.h"

namespace qx {

inline constexpr const char* kListFileName = "ARCTMP.$$$";

// What listing needs of its surroundings.
struct ListingContext {
  ArcTypeList& list;
  Desktop& desktop;
  ArchiverDetails& details;
  WindowId owner = kDesktopWindow;
  // Set when a quit request met while waiting or reading ended the listing;
  // the pump took it out of the queue, so the caller passes it on.
  bool quitSeen = false;
};

struct ArchiveListing {
  ArcEntryList entries;
  const ArcType* type = nullptr;  // the entry whose listing produced them
};

// "<workDir>/ARCTMP.$$$".
std::string ListFilePath(const std::string& workDir);

// Lists `path`; nothing when it is missing, not recognised, or no entry of its
// signature works (after the messages and questions that apply). The caller
// deletes the list file afterwards.
std::optional<ArchiveListing> ListArchive(ListingContext& context, const std::string& path,
                                          const std::string& workDir);

// Cuts the existing list output `listFile` with `type`, going on to entries of
// the same signature when it yields no lines. `producer`, when given, is set to
// the entry whose lines are returned.
std::optional<ArcEntryList> ParseListing(ListingContext& context, const std::string& listFile,
                                         const std::string& path, const ArcType* type,
                                         const ArcType** producer = nullptr);

}  // namespace qx
