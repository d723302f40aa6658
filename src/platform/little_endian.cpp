/*
 * Writes and reads unsigned 32-bit fields least significant byte first, so 0x01020304 becomes the
 * bytes 04 03 02 01.
 */
#include "platform/little_endian.h"

namespace qx {

void AppendLe32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::optional<std::uint32_t> ReadLe32(std::string_view in, std::size_t pos) {
  // pos is checked first so that size minus pos cannot wrap around.
  if (pos > in.size() || in.size() - pos < 4) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[pos + i])) << (8 * i);
  return value;
}

}  // namespace qx
