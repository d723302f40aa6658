#pragma once
// Copying and moving one file: the transfer every file command, the Copy/Move
// dialog and mass file management share.
#include <cstdint>
#include <string>

struct stat;

namespace qx {

enum class TransferMode { Move = 1, Copy = 2 };

// TransferFile's own results; any positive result is the errno of the
// failing system call.
inline constexpr int kTransferDone = 0;
inline constexpr int kTransferEmptyPath = -1;  // source or destination empty
inline constexpr int kTransferNoSource = -2;   // the source cannot be found
inline constexpr int kTransferBadMode = -3;    // neither move nor copy
inline constexpr int kTransferSameFile = -4;   // destination is the source itself
inline constexpr int kTransferCancelled = -5;  // the watch asked to stop part way
inline constexpr int kTransferIntoSource = -6; // a directory copy into itself, refused

// Longest path a transfer accepts; a longer one is refused, not cut.
inline constexpr std::size_t kMaxTransferPath = 1025;

// Told how far the copy of the current file has come, so a progress display
// can follow and the windows stay alive during a long copy.
class TransferWatch {
 public:
  virtual ~TransferWatch() = default;
  // False stops the copy at once: its partial file goes, the source and an
  // old destination stay as they were.
  virtual bool copied(std::uint64_t bytesDone, std::uint64_t bytesTotal) = 0;
};

// Whether `a` and `b` name one file (links followed).
bool SameFile(const std::string& a, const std::string& b);

// The start of the name of a partial copy of process `pid`, where the file
// system takes no unnamed file: ".qxpart-<pid>-".
std::string PartFileName(int pid);

// Gives the open file `out` the owner (where permitted), mode, extended
// attributes and times `st` of the open file `in`.
void CopyMetadata(int in, int out, const struct stat& st);

// The directory a copy is made in: open (O_PATH will do) and its path, which
// a part file needs where the file system takes no unnamed file.
struct TargetDirectory {
  int fd;
  const std::string& path;
};

// Copies the regular file `source` to `destination`, which must not exist
// yet (EEXIST, nothing written): in place, removed again when the copy
// fails or is cancelled, with the source's attributes. What TransferFile
// does for a copy to a new name.
int CopyNewFile(const std::string& source, const std::string& destination,
                TransferWatch* watch = nullptr);

// CopyNewFile of the file `sourceName` in the open directory `sourceDir` to
// `name` in `target`: a tree copy keeps its directories open, so that no
// file's whole path is looked up again.
int CopyNewFileAt(int sourceDir, const std::string& sourceName, const TargetDirectory& target,
                  const std::string& name, TransferWatch* watch);

// Copies or moves the file `source` to `destination` (both full paths).
// A copy to a new name is written in place and removed again when it fails.
// A copy that replaces an existing destination goes to a temporary file
// beside it, flushed and renamed over it, so a failed copy leaves the old
// destination whole and no partial file behind. The copy keeps the mode,
// the owner where permitted, the times and the extended attributes; the
// holes of a sparse source stay holes.
// A move is a rename; across file systems it copies as a replacement does,
// comparing each piece with the source as it is written, and deletes the
// source only once the copy is complete, flushed and equal (a source
// changed meanwhile stays, the copy goes). A copy or move onto the source
// itself is refused before anything is opened.
int TransferFile(TransferMode mode, const std::string& source, const std::string& destination,
                 TransferWatch* watch = nullptr);

}  // namespace qx
