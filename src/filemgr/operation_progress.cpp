/*
 * Turns the per-file steps of a transfer into ProgressCounts: sizes are taken up front, startFile
 * names the file, copied adds the bytes of the file in hand, and fileDone moves that file's full
 * size into the running total. The display exists only for work above the threshold; without it
 * every call still keeps counts and cancelled is false.
 */
#include "filemgr/operation_progress.h"

#include <sys/stat.h>

#include <utility>

#include "filemgr/file_op_shared.h"

namespace qx {

namespace {

std::vector<std::uint64_t> SizesOf(const std::vector<std::string>& paths) {
  std::vector<std::uint64_t> sizes;
  for (const std::string& path : paths) {
    struct stat st;
    // A path that cannot be read counts as 0 bytes and adds nothing to the total.
    sizes.push_back(lstat(path.c_str(), &st) == 0 ? st.st_size : 0);
  }
  return sizes;
}

}  // namespace

OperationProgress::OperationProgress(FileOpDialogs& dialogs, WindowId owner,
                                     const std::string& title,
                                     const std::vector<std::string>& paths)
    : OperationProgress(dialogs, owner, title, SizesOf(paths)) {}

OperationProgress::OperationProgress(FileOpDialogs& dialogs, WindowId owner,
                                     const std::string& title, std::vector<std::uint64_t> sizes)
    : sizes_(std::move(sizes)) {
  for (const std::uint64_t size : sizes_) counts_.bytesTotal += size;
  counts_.filesTotal = static_cast<int>(sizes_.size());
  // Example: one file of exactly 64 MiB opens no display; two files of any size do.
  if (sizes_.size() > 1 || (sizes_.size() == 1 && sizes_[0] > kProgressThreshold))
    display_ = dialogs.openProgress(owner, title);
}

bool OperationProgress::cancelled() { return display_ && display_->cancelled(); }

void OperationProgress::startFile(std::size_t index, const std::string& name) {
  index_ = index;
  counts_.name = name;
  if (display_) display_->show(counts_);
}

void OperationProgress::fileDone() {
  // The listed size is added, not the bytes copied, so a passed-over file still advances the
  // count; an index past the sizes adds 0.
  bytesBeforeFile_ += index_ < sizes_.size() ? sizes_[index_] : 0;
  counts_.bytesDone = bytesBeforeFile_;
  ++counts_.filesDone;
  if (display_) display_->show(counts_);
}

bool OperationProgress::copied(std::uint64_t bytesDone, std::uint64_t) {
  // `bytesDone` counts within the current file, so it is added to what the finished files
  // contributed.
  counts_.bytesDone = bytesBeforeFile_ + bytesDone;
  if (display_) display_->show(counts_);
  // Returning false tells the transfer to stop.
  return !cancelled();
}

}  // namespace qx
