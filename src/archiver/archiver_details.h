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
  // This base is the batch listings' editor, which confirms nothing.
  virtual bool edit(WindowId /*owner*/, ArcTypeList& /*list*/, const ArcType* /*type*/,
                    const std::optional<std::string>& /*listFile*/,
                    const std::string& /*archive*/) {
    return false;
  }
};

}  // namespace qx
