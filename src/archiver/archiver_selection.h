#pragma once
// The rows of Select Archiver. In the any-entry use (to edit an entry) every
// entry is listed by its id; in the creating use (the target of a conversion
// or a build) entries that cannot create archives are marked unusable, and
// unless UseAny is on an entry whose signature repeats an earlier one's is
// left out.
#include <string>
#include <vector>

#include "archiver/arc_type.h"

namespace qx {

enum class SelectUse { AnyEntry, Creating };

struct ArchiverRow {
  const ArcType* type;
  std::string text;
};

// An id, an extract command and an add command: what building needs.
bool UsableForCreating(const ArcType& type);

std::vector<ArchiverRow> SelectArchiverRows(const ArcTypeList& list, SelectUse use, bool useAny);

}  // namespace qx
