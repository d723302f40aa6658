// The listing parser: any archiver output, cut by any of the shipped entries
// (the first byte chooses which) and fed in two pieces that part in the
// middle, gives entries without harm.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "shipped_archivers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qx::ArcTypeList& list = qx::fuzz::ShippedArchivers();
  if (size == 0 || list.empty()) return 0;
  auto type = list.entries.begin();
  std::advance(type, data[0] % list.entries.size());
  const std::string_view output(reinterpret_cast<const char*>(data + 1), size - 1);
  return qx::fuzz::ParseInTwoPieces(*type, output) == static_cast<std::size_t>(-1);
}
