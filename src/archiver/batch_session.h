#pragma once
// What every batch entry point of qx works with: a desktop that writes its
// messages to standard error, the archivers of ARCHIVER.BB2 and a private
// work directory that goes at the end.
#include <optional>
#include <string>

#include "archiver/arc_listing.h"
#include "archiver/arc_type.h"
#include "archiver/batch_desktop.h"

namespace qx {

// The exit codes of the batch entry points.
inline constexpr int kBatchDone = 0;
inline constexpr int kBatchFailed = 1;  // the archive work failed, or the archiver did
inline constexpr int kBatchUsage = 2;   // the command line is wrong, or no ARCHIVER.BB2

class BatchSession {
 public:
  BatchSession() = default;
  ~BatchSession();
  BatchSession(const BatchSession&) = delete;
  BatchSession& operator=(const BatchSession&) = delete;

  // Loads ARCHIVER.BB2 and makes the work directory: kBatchDone, or the exit
  // code after the message.
  int open();

  // The entry that recognises `file`; none after saying why not.
  const ArcType* detect(const std::string& file);

  // Lists `archive` with its members handed to `sink`, or kept in the result
  // without one; none after saying why not.
  std::optional<ArchiveListing> list(const std::string& archive, ListingSink* sink = nullptr);

  const std::string& workDirectory() const { return workDirectory_; }

  BatchDesktop desktop;
  ArcTypeList archivers;

 private:
  std::string workDirectory_;
};

}  // namespace qx
