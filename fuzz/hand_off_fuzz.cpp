// The hand-off message a later start sends: any bytes from a local client.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/instance_guard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string message(reinterpret_cast<const char*>(data), size);
  if (const auto handOff = qx::DecodeHandOff(message)) {
    if (qx::EncodeHandOff(*handOff) != message) std::abort();
  }
  return 0;
}
