/*
 * Finds which archiver entry a file or name belongs to. DetectArcType opens the file once, takes
 * its size (seeking to the end for a block device), then tries each entry with Fits until one's
 * signature bytes match at its offset.
 */
#include "archiver/arc_detect.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "platform/file_descriptor.h"

namespace qx {

namespace {

bool Fits(int fd, off_t size, const ArcType& type) {
  const std::size_t n = std::min(type.signature.size(), kSignatureCompared);
  // An entry with an empty signature never matches any file.
  if (n == 0) return false;
  // A negative offset counts back from the end: with size 1000 and sigOffset -22 the bytes are
  // read at 978.
  const off_t offset = type.sigOffset >= 0 ? type.sigOffset : size + type.sigOffset;
  if (offset < 0) return false;
  const std::optional<std::string> bytes = ReadAt(fd, static_cast<std::uint64_t>(offset), n);
  return bytes && *bytes == std::string_view(type.signature).substr(0, n);
}

}  // namespace

const ArcType* DetectArcType(const ArcTypeList& list, const std::string& path,
                             const ArcType* from) {
  const UniqueFd file = OpenForReading(path);
  struct stat st;
  if (!file.valid() || fstat(file.get(), &st) != 0) return nullptr;
  off_t size = st.st_size;
  if (S_ISBLK(st.st_mode))
    size = lseek(file.get(), 0, SEEK_END);
  else if (!S_ISREG(st.st_mode))
    return nullptr;
  // The scan includes `from` itself.
  auto it = from ? list.find(from) : list.entries.begin();
  for (; it != list.entries.end(); ++it)
    if (Fits(file.get(), size, *it)) return &*it;
  return nullptr;
}

const ArcType* FindByExtension(const ArcTypeList& list, const std::string& name) {
  // The last dot decides, so "a.tar.gz" is matched by "gz".
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return nullptr;
  const std::string extension = name.substr(dot + 1);
  for (const ArcType& type : list.entries)
    if (type.extension && strcasecmp(type.extension->c_str(), extension.c_str()) == 0)
      return &type;
  return nullptr;
}

}  // namespace qx
