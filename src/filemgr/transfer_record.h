#pragma once
// What a copy or a directory move killed part way leaves, written down so
// that the next start can clean it: the directories where a process made
// named partial copies, and the stage of a directory move across file
// systems. Records live in the private directory "<state>/qx/transfers",
// one file per process and kind, named with the pid.
#include <sys/types.h>

#include <string>

namespace qx {

// The directory of the records.
std::string TransferRecordDirectory();

// Notes that this process may leave named partial copies in `directory`
// (once per directory and process; the note goes at a normal exit).
void NotePartDirectory(const std::string& directory);

// The record of one directory move across file systems, kept while it runs:
// copying (the copy in `to` is incomplete: undone at the next start), then
// removing (the copy is complete and flushed: the source is removed at the
// next start). Gone when the object goes.
class DirectoryMoveRecord {
 public:
  DirectoryMoveRecord(const std::string& from, const std::string& to);
  ~DirectoryMoveRecord();
  DirectoryMoveRecord(const DirectoryMoveRecord&) = delete;
  DirectoryMoveRecord& operator=(const DirectoryMoveRecord&) = delete;

  // `to` was made (it is the directory of that device and inode).
  void copying(dev_t device, ino_t inode);
  // The copy is whole; `from` (that device and inode) is being removed.
  void removing(dev_t device, ino_t inode);

 private:
  void write(const char* stage, dev_t device, ino_t inode);
  std::string path_, from_, to_;
};

// At start: for each record of a process that has ended, its named partial
// copies are removed, and a directory move is undone (the incomplete copy
// removed) or finished (the source removed). A directory is removed only
// while it is still the one the record names.
void FinishInterruptedTransfers();

}  // namespace qx
