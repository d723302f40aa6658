#pragma once
// "Disk Info": the figures of a mounted file system from statvfs.
#include <cstdint>
#include <optional>
#include <string>

#include "filemgr/operation_request.h"
#include "platform/desktop.h"

namespace qx {

struct DiskFigures {
  std::string mountPoint;
  std::uint64_t fileSystemId = 0;    // the file system's type number (statfs f_type)
  std::uint64_t serial = 0;          // the file system's id (f_fsid)
  std::string volume;                // its label, else the device mounted there
  std::uint64_t bytesPerUnit = 0;    // f_frsize
  std::uint64_t units = 0;           // f_blocks
  std::uint64_t unitsAvailable = 0;  // f_bavail: free for an unprivileged user
};

// The figures of the file system mounted at `mountPoint`; none when it cannot be read.
std::optional<DiskFigures> ReadDiskFigures(const std::string& mountPoint);

// Shows the Disk Info box for the drive list's selected mount, else the mount
// of the current directory; shows nothing when the figures cannot be read.
void ShowDiskInfo(Desktop& desktop, WindowId owner, const OperationRequest& request);

}  // namespace qx
