// ARCHIVER.BB2: what loads is saved so that it loads back the same, or is not
// saved at all.
#include <cstdint>
#include <cstdlib>

#include "archiver/archiver_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::fuzz::SilentDesktop desktop;
  qx::ArcTypeList list;
  const std::string path = qx::fuzz::WriteScratch("ARCHIVER.BB2", data, size);
  if (qx::LoadArchivers(list, desktop, path) != 0) return 0;
  if (!qx::SaveArchivers(list, desktop)) return 0;
  qx::ArcTypeList again;
  if (qx::LoadArchivers(again, desktop, path) != 0 || again.entries != list.entries) std::abort();
  return 0;
}
