// The listing parser: any archiver output, cut by any of the shipped entries
// (the first byte chooses which), gives entries without harm.
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "archiver/arc_listing.h"
#include "archiver/archiver_file.h"
#include "fuzz_support.h"
#include "shipped_archivers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::ArcTypeList& list = qx::fuzz::ShippedArchivers();
  if (size == 0 || list.empty()) return 0;
  auto type = list.entries.begin();
  std::advance(type, data[0] % list.entries.size());
  const std::string listFile = qx::fuzz::WriteScratch("ARCTMP.$$$", data + 1, size - 1);
  qx::fuzz::SilentDesktop desktop;
  qx::ArchiverDetails details;
  qx::ListingContext context{list, desktop, details};
  qx::ParseListing(context, listFile, qx::fuzz::ScratchDirectory() + "/a.zip", &*type);
  return 0;
}
