#pragma once
// Select Archiver as the archive commands need it: the target of a build or
// a conversion, chosen among the entries that can create archives. The window
// side shows the dialog; tests hand in their own choice.
#include "archiver/arc_type.h"
#include "platform/desktop.h"

namespace qx {

class ArchiverChooser {
 public:
  virtual ~ArchiverChooser() = default;
  // Select Archiver in the creating use with the head of `list` preselected:
  // true with `choice` set to the entry taken, false with `choice` none.
  virtual bool chooseArchiver(WindowId owner, const ArcTypeList& list, const ArcType*& choice) = 0;
};

}  // namespace qx
