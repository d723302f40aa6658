#pragma once
// Listing's retry path in windows: the Archiver Details dialog as the
// ArchiverDetails that listings offer when an entry fails.
#include "archiver/archiver_details.h"

namespace qx {

class DialogArchiverDetails : public ArchiverDetails {
 public:
  // The dialog's boxes go to `desktop`.
  explicit DialogArchiverDetails(Desktop& desktop) : desktop_(desktop) {}

  bool edit(WindowId owner, ArcTypeList& list, const ArcType* type,
            const std::optional<std::string>& listFile, const std::string& archive) override;

 private:
  Desktop& desktop_;
};

}  // namespace qx
