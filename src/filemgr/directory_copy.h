#pragma once
// Copying a directory tree entry by entry, as `cp -a` does: regular files
// through the file copy (transfer_file.h), symbolic links as links, FIFOs,
// sockets and devices made anew, and every entry's owner (where permitted),
// mode, extended attributes and times kept. A directory gets its attributes
// after its contents, so that a read-only or timed directory still fills.
#include <cstdint>
#include <string>
#include <vector>

#include "filemgr/transfer_file.h"
#include "platform/file_descriptor.h"

namespace qx {

struct TreeEntry {
  std::string relative;     // below the tree's top, "" for the top itself
  unsigned mode = 0;        // type and permission bits, of the entry itself
  std::uint64_t size = 0;   // bytes of a regular file, else 0
  int readError = 0;        // a directory whose entries could not be read: its errno
};

// The entries of the tree at `top`, each directory before its contents;
// links are not followed, file systems mounted inside are taken as they are
// (as `cp -a` does). Empty with `error` set when `top` itself cannot be found;
// a directory that cannot be read keeps its reason in `readError`.
std::vector<TreeEntry> ListTree(const std::string& top, int& error);

// `relative` below `top` ("" is the top itself).
std::string EntryPath(const std::string& top, const std::string& relative);

// Copies the entries of the tree at `fromTop` below `toTop`, one at a time in
// the order ListTree gives them. The directories of the last file copied stay
// open for the next one, so that a file's whole path is not looked up again.
class TreeCopy {
 public:
  TreeCopy(std::string fromTop, std::string toTop);

  // Makes the copy of `entry`: a directory is made (its attributes come with
  // finish(); one already there is filled), a regular file copied with
  // CopyNewFile (a name in the way is not replaced: EEXIST), any other entry
  // made anew with its attributes. 0, an errno, or a TransferFile result.
  int copy(const TreeEntry& entry, TransferWatch* watch);

  // Gives a copied directory its owner, mode, extended attributes and times,
  // once its contents are in.
  void finish(const TreeEntry& entry) const;

 private:
  int copyFile(const TreeEntry& entry, TransferWatch* watch);
  // Holds the directory `relative` of both trees open; 0 or errno.
  int openDirectories(const std::string& relative);

  std::string fromTop_, toTop_;
  std::string openRelative_;  // the directory held open, while `from_` is valid
  std::string toPath_;        // its path in the copy
  UniqueFd from_, to_;
};

// Whether `relative` lies below the directory `directory` (relative too).
bool IsBelow(const std::string& relative, const std::string& directory);

}  // namespace qx
