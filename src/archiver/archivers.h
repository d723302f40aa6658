#pragma once
// The process's archivers: the entries of ARCHIVER.BB2 loaded at start, which
// live until the process ends.
#include "archiver/arc_type.h"

namespace qx {

struct Archivers {
  ArcTypeList arcTypes;          // in recognition order
  bool archiversLoaded = false;  // archive functions are on for this run
};

Archivers& TheArchivers();

}  // namespace qx
