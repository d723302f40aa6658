/*
 * Turns the grep "File:" text into masks, finds the directory each mask is searched in, and
 * completes the text so every relative mask names its directory. Paths are joined and normalized
 * lexically with std::filesystem, without touching the disk.
 */
#include "grep/grep_masks.h"

#include <filesystem>

#include "frame/file_search.h"
#include "frame/mask_match.h"

namespace qx {

namespace {

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// The directory's full path, without a trailing "/" but for the root.
std::string FullDirectory(const std::string& directory, const std::string& current) {
  // An empty directory part comes from a mask such as "/x", whose only "/" is its first byte, so
  // it names the root.
  if (directory.empty()) return "/";
  std::filesystem::path full = directory;
  // E.g. "../src" against "/home/u/p" becomes "/home/u/src" after lexical normalizing.
  if (full.is_relative()) full = std::filesystem::path(current) / full;
  std::string text = full.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

std::vector<std::string> GrepMasks(const std::string& masks) {
  if (masks.empty()) return {};
  return SplitMaskList(masks);
}

MaskPlace PlaceOfMask(const std::string& mask, const std::string& current) {
  const std::size_t slash = mask.rfind('/');
  // A one-character mask such as "/", or one ending in "/", is kept whole as the name in
  // `current`.
  if (mask.size() == 1 || mask.back() == '/' || slash == std::string::npos)
    return {current, mask};
  return {FullDirectory(mask.substr(0, slash), current), mask.substr(slash + 1)};
}

std::string CompleteMasks(const std::string& masks, const std::string& directory) {
  std::string completed;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = masks.find(';', start);
    // For the last piece `end` is npos, so substr takes the rest of the text.
    const std::string mask = masks.substr(start, end - start);
    // Empty pieces are kept so the ";" separators survive; e.g. "a;;/b" with directory "/w"
    // becomes "/w/a;;/b".
    if (mask.empty() || mask.front() == '/')
      completed += mask;
    else if (mask == "~" || mask.starts_with("~/"))
      completed += ExpandHome(mask);
    else
      completed += JoinPath(directory, mask);
    if (end == std::string::npos) break;
    completed += ';';
    start = end + 1;
  }
  return completed;
}

}  // namespace qx
