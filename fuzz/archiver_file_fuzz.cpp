// ARCHIVER.BB2: any file loads without harm.
#include <cstdint>

#include "archiver/archiver_file.h"
#include "fuzz_support.h"

// Each input becomes the scratch ARCHIVER.BB2 and is loaded into a fresh list; the load result is
// ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::fuzz::SilentDesktop desktop;
  qx::ArcTypeList list;
  qx::LoadArchivers(list, desktop, qx::fuzz::WriteScratch("ARCHIVER.BB2", data, size));
  return 0;
}
