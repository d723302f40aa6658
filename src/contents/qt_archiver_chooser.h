#pragma once
// Select Archiver, the dialog, for Build and Convert.
#include "contents/archiver_chooser.h"

namespace qx {

class QtArchiverChooser : public ArchiverChooser {
 public:
  explicit QtArchiverChooser(Desktop& desktop) : desktop_(desktop) {}
  bool chooseArchiver(WindowId owner, const ArcTypeList& list, const ArcType*& choice) override;

 private:
  Desktop& desktop_;
};

}  // namespace qx
