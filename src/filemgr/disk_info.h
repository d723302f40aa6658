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
  std::string fileSystem;        // its type from the mount table ("ext4", "tmpfs")
  std::uint64_t fileSystemId = 0;
  std::uint64_t blockSize = 0;   // bytes per unit of f_frsize
  std::uint64_t blocks = 0;
  std::uint64_t blocksAvailable = 0;  // for an unprivileged user
};

// The figures of the file system mounted at `mountPoint`; none when it cannot be read.
std::optional<DiskFigures> ReadDiskFigures(const std::string& mountPoint);

// Shows the Disk Info box for the drive list's selected mount, else the mount
// of the current directory; shows nothing when the figures cannot be read.
void ShowDiskInfo(Desktop& desktop, WindowId owner, const OperationRequest& request);

}  // namespace qx
