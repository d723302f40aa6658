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

// Makes the copy of `entry` (of the tree at `fromTop`) below `toTop`: a
// directory is made (its attributes come with FinishCopiedDirectory; one
// already there is filled), a regular file copied with CopyNewFile (a name
// in the way is not replaced: EEXIST), any other entry made anew with its
// attributes. 0, an errno, or a TransferFile result.
int CopyTreeEntry(const std::string& fromTop, const std::string& toTop, const TreeEntry& entry,
                  TransferWatch* watch);

// Gives a copied directory its owner, mode, extended attributes and times,
// once its contents are in.
void FinishCopiedDirectory(const std::string& fromTop, const std::string& toTop,
                           const TreeEntry& entry);

// Whether `relative` lies below the directory `directory` (relative too).
bool IsBelow(const std::string& relative, const std::string& directory);

}  // namespace qx
