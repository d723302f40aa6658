// The listing parser with any word positions, name rule and start line, as
// Archiver Details may set them: the first six bytes are the old size, new
// size and date positions, the date's word count, the name's position (each
// a signed byte) and the rule; the start line runs to the first line feed,
// the archiver's output is the rest, fed in two pieces.
#include <cstdint>
#include <string_view>

#include "shipped_archivers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHead = 6;
  if (size < kHead) return 0;
  qx::ArcType type;
  type.id = "FUZZ";
  type.listCmd = "true";
  type.oldSizePos = static_cast<std::int8_t>(data[0]);
  type.newSizePos = static_cast<std::int8_t>(data[1]);
  type.datePos = static_cast<std::int8_t>(data[2]);
  type.dateFields = static_cast<std::int8_t>(data[3]);
  type.namePos = static_cast<std::int8_t>(data[4]);
  type.nameRule = static_cast<qx::NameRule>(data[5] % 5);
  type.lossyNames = data[5] & 0x80;
  std::string_view rest(reinterpret_cast<const char*>(data + kHead), size - kHead);
  const std::size_t feed = rest.find('\n');
  type.startList = std::string(rest.substr(0, feed));
  type.endList = type.startList;
  const std::string_view output = feed == std::string_view::npos ? "" : rest.substr(feed + 1);
  return qx::fuzz::ParseInTwoPieces(type, output) == static_cast<std::size_t>(-1);
}
