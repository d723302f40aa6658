#pragma once
// "Disk Info": the type, size and use of a mounted file system from statvfs
// and the mount table.
#include <cstdint>
#include <optional>
#include <string>

#include "filemgr/operation_request.h"
#include "platform/desktop.h"

namespace qx {

struct DiskFigures {
  std::string mountPoint;
  std::string type;                  // as the mount table names it ("ext4", "tmpfs")
  std::string volume;                // its label, else the device mounted there
  std::uint64_t bytesPerUnit = 0;    // f_frsize
  std::uint64_t units = 0;           // f_blocks
  std::uint64_t unitsFree = 0;       // f_bfree: free, counting the blocks kept for root
  std::uint64_t unitsAvailable = 0;  // f_bavail: free for an unprivileged user
};

// `bytes` in GiB with two decimals ("1.50").
std::string InGiB(std::uint64_t bytes);

// The share of the file system in use as df counts it: the used units over the
// units an ordinary user could have, rounded up; 0 for a file system without units.
std::uint64_t PercentUsed(const DiskFigures& figures);

// The figures of the file system mounted at `mountPoint`; none when it cannot be read.
std::optional<DiskFigures> ReadDiskFigures(const std::string& mountPoint);

// Shows the Disk Info box for the drive list's selected mount, else the mount
// of the current directory; shows nothing when the figures cannot be read.
void ShowDiskInfo(Desktop& desktop, WindowId owner, const OperationRequest& request);

}  // namespace qx
