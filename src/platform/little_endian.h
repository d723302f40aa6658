#pragma once
// The 32-bit little-endian fields of QX's own binary records: frame positions,
// numbers in the profile and hand-off messages.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

void AppendLe32(std::string& out, std::uint32_t value);

// The field at `pos`; nothing when fewer than four bytes are left there.
std::optional<std::uint32_t> ReadLe32(std::string_view in, std::size_t pos);

}  // namespace qx
