// The listing parser: any archiver output, cut by any of the shipped entries
// (the first byte chooses which) and fed in two pieces that part in the
// middle, gives entries without harm.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "archiver/listing_parser.h"
#include "fuzz_support.h"
#include "shipped_archivers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::ArcTypeList& list = qx::fuzz::ShippedArchivers();
  if (size == 0 || list.empty()) return 0;
  auto type = list.entries.begin();
  std::advance(type, data[0] % list.entries.size());
  const std::string_view output(reinterpret_cast<const char*>(data + 1), size - 1);
  qx::ListingParser parser(*type);
  parser.feed(output.substr(0, output.size() / 2));
  parser.feed(output.substr(output.size() / 2));
  parser.finish();
  std::size_t total = 0;
  for (const qx::ArcEntry entry : parser.takeEntries()) total += entry.line.size() + entry.name.size();
  return total == static_cast<std::size_t>(-1);
}
