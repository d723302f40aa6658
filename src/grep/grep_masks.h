#pragma once
// The file masks of a grep search: where each one is searched, and the
// "File:" text made complete before a search.
#include <string>
#include <vector>

namespace qx {

struct MaskPlace {
  std::string directory;  // the directory to walk
  std::string name;       // the file-name pattern within it
};

// The masks of the "File:" text: split at ";", empty pieces skipped, at most
// kMaxMasksInList of them.
std::vector<std::string> GrepMasks(const std::string& masks);

// Where `mask` is searched. The text up to its last "/" is the directory, made
// full against `current` when it is relative ("/x" names the root); a mask
// with no "/", of one character or ending in "/" names files in `current`.
MaskPlace PlaceOfMask(const std::string& mask, const std::string& current);

// The "File:" text with every mask that does not name its place given one:
// "~" and "~/..." the home directory, any other relative mask `directory`.
std::string CompleteMasks(const std::string& masks, const std::string& directory);

}  // namespace qx
