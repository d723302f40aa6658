/*
 * Reads a file's size and last-write time for change checks, and keeps the process-wide extraction
 * directory, which starts as the start directory or ".".
 */
#include "contents/contents_record.h"

#include <sys/stat.h>

#include "frame/work_directory.h"

namespace qx {

std::optional<FileStamp> ReadFileStamp(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  // Seconds and nanoseconds combine into one count, so 2 s plus 5 ns gives 2000000005.
  return FileStamp{static_cast<std::uintmax_t>(st.st_size),
                   std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::string& TheExtractDirectory() {
  // Set only on the first call; later writes through the returned reference persist.
  static std::string directory = TheWorkDirectory().startDirectory.empty()
                                     ? std::string(".")
                                     : TheWorkDirectory().startDirectory;
  return directory;
}

}  // namespace qx
