#pragma once
// What the master window is handed from outside: all that a contents window
// needs, as the master window hands it on to the contents windows, viewers
// and Mass File Management it opens. The program's wiring makes one set.
#include "contents/contents_doors.h"

namespace qx {

struct MasterDoors : ContentsDoors {};

}  // namespace qx
