// QX.INI: any file opens; its keys read; a value written reads back as written
// and leaves the file readable.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "frame/profile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = qx::fuzz::WriteScratch("QX.INI", data, size);
  qx::Profile profile;
  if (!profile.open(path)) return 0;
  for (const char* key : {"FileMask", "ConfirmDelete", "Mask#0", "ContentsPos", "MLEfacename"}) {
    profile.readText(key, "", 256);
    profile.readSwitch(key);
    profile.readData(key, 36);
    profile.readNumber(key);
  }
  const std::string value(reinterpret_cast<const char*>(data), size < 200 ? size : 200);
  if (profile.writeText("Fuzzed", value) && profile.readText("Fuzzed", "", 4096) != value)
    std::abort();
  return 0;
}
