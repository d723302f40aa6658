#pragma once
// A file's last-write stamp and attributes as the File Info dialog edits
// them, read from and written to a Linux file. Stamps are local dates and
// times in steps of two seconds from 1980 to 2107. Read-only is the owner's
// write permission, hidden a leading dot in the name (changed by renaming),
// the directory flag the file's type; system and archived live in the user
// extended attribute "user.qx.attributes" where the file system has them.
#include <cstdint>
#include <string>

#include "filemgr/file_op_dialogs.h"
#include "filemgr/operation_request.h"

namespace qx {

// A local date and time; seconds are kept in steps of two.
struct DateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;

  bool operator==(const DateTime&) const = default;
};

struct FileStatus {
  DateTime created;  // the inode's last change, which stands for the creation
  DateTime lastAccess;
  DateTime modified;
  std::uint64_t size = 0;
  std::uint64_t allocated = 0;  // bytes of the blocks the file takes
  bool readOnly = false, hidden = false, system = false, archived = false;
  bool directory = false;

  bool operator==(const FileStatus&) const = default;
};

// The record of `path`, and whether its file system keeps system and
// archived. False when the file cannot be read.
struct FileInfoQuery {
  FileStatus status;
  bool extendedAttributes = false;
};
bool QueryFileInfo(const std::string& path, FileInfoQuery& query);

// Gives `path` the record's last-write stamp (left as it is when it did not
// change; an odd second counts as the even one below) and attributes. A stamp the calendar does not know
// (31 February) or any failed step is refused, and the file keeps what it had.
// Empty when done, else why not, in words.
std::string SetFileInfo(const std::string& path, const FileInfoQuery& before,
                        const FileStatus& wanted);

// "Attribs": the File Info dialog on the file named in the Filename field.
OperationOutcome FileAttributes(FileOpDoors& doors, WindowId owner,
                                const OperationRequest& request);

}  // namespace qx
