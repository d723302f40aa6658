#include "archiver/archivers.h"

namespace qx {

// Never destroyed: windows still open at process end may use it.
Archivers& TheArchivers() {
  static auto* archivers = new Archivers;
  return *archivers;
}

}  // namespace qx
