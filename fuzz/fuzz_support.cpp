/*
 * Gives the fuzz targets one private scratch directory per process, made on first use and removed
 * at exit. Each input is written there under a name the caller picks, so a reader that only takes
 * paths can be fed, and a later write under the same name replaces the earlier file.
 */
#include "fuzz_support.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace qx::fuzz {

const std::string& ScratchDirectory() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/qx-fuzz.XXXXXX";
    // mkdtemp fills in the X's in place; when it fails, /tmp itself is used.
    const std::string made = mkdtemp(pattern) ? pattern : "/tmp";
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_DIRS",
                                 "DPATH"})
      setenv(variable, made.c_str(), 1);
    // A lambda given to std::atexit cannot capture anything, so the path is kept in a static it
    // can reach.
    static const std::string removed = made;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removed, ec);
    });
    return made;
  }();
  return dir;
}

std::string WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchDirectory() + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace qx::fuzz
