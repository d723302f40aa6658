#pragma once
// A file's last-write stamp and attributes as the File Info dialog edits
// them: the level-1 file-status record with packed dates and times and the
// attribute bits, read from and written to a Linux file. Read-only is the
// owner's write permission, hidden a leading dot in the name (changed by
// renaming), the directory bit the file's type; system and archived live in
// the user extended attribute "user.qx.attributes" where the file system has
// them.
#include <cstdint>
#include <string>

#include "filemgr/file_op_dialogs.h"
#include "filemgr/operation_request.h"

namespace qx {

// The level-1 file-status record, in its field order.
struct FILESTATUS3 {
  static constexpr std::uint32_t kReadOnly = 1, kHidden = 2, kSystem = 4, kDirectory = 16,
                                 kArchived = 32;

  std::uint16_t creationDate = 0;  // packed: bits 0-4 day, 5-8 month, 9-15 year - 1980
  std::uint16_t creationTime = 0;  // packed: bits 0-4 seconds / 2, 5-10 minutes, 11-15 hours
  std::uint16_t lastAccessDate = 0;
  std::uint16_t lastAccessTime = 0;
  std::uint16_t lastWriteDate = 0;
  std::uint16_t lastWriteTime = 0;
  std::uint32_t fileSize = 0;
  std::uint32_t allocatedSize = 0;
  std::uint32_t attributes = 0;

  bool operator==(const FILESTATUS3&) const = default;
};

// What the dialog shows: the last-write stamp and the four flags.
struct FileInfoFields {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  bool readOnly = false, hidden = false, system = false, archived = false;

  bool operator==(const FileInfoFields&) const = default;
};

FileInfoFields UnpackFileInfo(const FILESTATUS3& status);
// Stores the fields into their own bits of the last-write stamp (an odd
// second rounded down) and the four attribute bits; every other bit stays.
void PackFileInfo(const FileInfoFields& fields, FILESTATUS3& status);

// The record of `path`, and whether its file system keeps system and
// archived. False when the file cannot be read.
struct FileInfoQuery {
  FILESTATUS3 status;
  bool extendedAttributes = false;
};
bool QueryFileInfo(const std::string& path, FileInfoQuery& query);

// Gives `path` the record's last-write stamp (left as it is when the packed
// stamp did not change) and attributes. A stamp the calendar does not know
// (31 February) or any failed step is refused, and the file keeps what it had.
bool SetFileInfo(const std::string& path, const FileInfoQuery& before, const FILESTATUS3& wanted);

// "Attribs": the File Info dialog on the file named in the Filename field.
OperationOutcome FileAttributes(FileOpDoors& doors, WindowId owner,
                                const OperationRequest& request);

}  // namespace qx
