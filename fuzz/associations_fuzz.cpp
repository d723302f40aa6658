// QXASSOC.QX2: any file text parses, and what is parsed is written back so
// that it reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "launch/association.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const qx::ParsedAssociations parsed = qx::ParseAssociations(text);
  const qx::ParsedAssociations again = qx::ParseAssociations(qx::FormatAssociations(parsed.list));
  if (again.cutShort || again.list != parsed.list) std::abort();
  return 0;
}
