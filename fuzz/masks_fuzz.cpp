// Mask matching: a mask list and a name, split at the first NUL byte.
#include <cstdint>
#include <string_view>

#include "frame/mask_match.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find('\0');
  const std::string_view masks = input.substr(0, cut);
  const std::string_view name = cut == std::string_view::npos ? "" : input.substr(cut + 1);
  qx::MatchMask(name, masks);
  qx::MatchMaskList(qx::SplitMaskList(masks), name);
  return 0;
}
