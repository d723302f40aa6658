#pragma once
// Extraction through a private staging directory: the archiver writes into
// a fresh directory of its own beside the files it extracts, and only what it
// made there is then moved into place. A folder or link already in the target
// cannot lead its writes elsewhere, a failed run leaves no half-written file
// under a real name, and device nodes and set-id bits that an archive brings
// (an extraction as root would keep them) are dropped on the way.
#include <optional>
#include <string>

namespace qx {

// A new directory ".qx-extract.XXXXXX" in `target`, mode 0700; none, with
// errno set, when it cannot be made (a read-only target).
std::optional<std::string> MakeStagingDirectory(const std::string& target);

// Removes the staging directory and what is left in it, following no link.
void RemoveStagingDirectory(const std::string& staging);

struct PlacedFiles {
  std::size_t moved = 0;
  std::size_t devicesDropped = 0;
  // The first path (relative to the target) that could not be put in place,
  // and why (an errno); empty when everything was.
  std::string failed;
  int error = 0;
};

// Moves everything in `staging` to the same place below `target`, replacing
// files there; folders already there are entered, unless they are links.
// Set-user-id and set-group-id bits are cleared and device nodes dropped,
// unless the user asked to keep them (`keepSpecial`).
PlacedFiles MoveIntoPlace(const std::string& staging, const std::string& target,
                          bool keepSpecial = false);

// The path of the one file that an extraction of a member named `fileName`
// made in `staging`: the file of that name at its top, else the only regular
// file anywhere below it (an archiver may turn "\" into folders); none when
// it made none or several.
std::optional<std::string> ExtractedCopy(const std::string& staging, const std::string& fileName);

}  // namespace qx
