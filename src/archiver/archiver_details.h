#pragma once
// The hand-off from listing to the Archiver Details editor: when a listing
// fails, the user may review the entry and listing retries with it.
#include <optional>
#include <string>

#include "archiver/arc_type.h"
#include "platform/desktop.h"

namespace qx {

class ArchiverDetails {
 public:
  virtual ~ArchiverDetails() = default;

  // Lets the user edit `type` in place, beside the raw list output `listFile`
  // when there is one. True when confirmed; the entry has then been changed.
  // Without an editor nothing is confirmed.
  virtual bool edit(WindowId /*owner*/, ArcTypeList& /*list*/, const ArcType* /*type*/,
                    const std::optional<std::string>& /*listFile*/,
                    const std::string& /*archive*/) {
    return false;
  }
};

// The editor that listings in windows offer: one that confirms nothing until
// the window side installs the Archiver Details dialog.
ArchiverDetails& TheArchiverDetails();
void SetArchiverDetails(ArchiverDetails* details);

}  // namespace qx
