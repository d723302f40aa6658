// Signatures: any written form decodes; any bytes that are encoded within the
// limit decode back to themselves; detection reads any file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archiver/arc_detect.h"
#include "archiver/archiver_file.h"
#include "archiver/signature_codec.h"
#include "fuzz_support.h"

namespace {

// The archivers as shipped, loaded once from the data directory beside the
// program or named by QX_FUZZ_ARCHIVERS.
const qx::ArcTypeList& Shipped() {
  static qx::ArcTypeList list = [] {
    qx::ArcTypeList loaded;
    qx::fuzz::SilentDesktop desktop;
    const char* file = std::getenv("QX_FUZZ_ARCHIVERS");
    qx::LoadArchivers(loaded, desktop, file ? file : QX_SHIPPED_ARCHIVERS);
    return loaded;
  }();
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  qx::DecodeSignature(bytes);
  const std::string written = qx::EncodeSignature(bytes, 1024);
  if (bytes.find('\0') == std::string::npos && written.size() < 1024 &&
      qx::DecodeSignature(written) != bytes)
    std::abort();
  qx::DetectArcType(Shipped(), qx::fuzz::WriteScratch("archive", data, size), nullptr);
  return 0;
}
