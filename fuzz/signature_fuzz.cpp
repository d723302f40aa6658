// Signatures: any written form decodes; any bytes without a 0 byte are
// encoded so that they decode back to themselves; detection reads any file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archiver/arc_detect.h"
#include "archiver/archiver_file.h"
#include "archiver/signature_codec.h"
#include "fuzz_support.h"
#include "shipped_archivers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  qx::DecodeSignature(bytes);
  // The readable form where it fits, else the short one; neither is ever cut.
  for (std::size_t limit : {std::size_t{1024}, std::size_t{0}})
    if (bytes.find('\0') == std::string::npos &&
        qx::DecodeSignature(qx::EncodeSignature(bytes, limit)) != bytes)
      std::abort();
  qx::DetectArcType(qx::fuzz::ShippedArchivers(),
                    qx::fuzz::WriteScratch("archive", data, size));
  return 0;
}
