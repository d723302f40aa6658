#pragma once
// Following a copy, move or delete of several files, or of one large file, in
// a progress display; smaller work shows none.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filemgr/file_op_dialogs.h"
#include "filemgr/transfer_file.h"

namespace qx {

class OperationProgress : public TransferWatch {
 public:
  // `paths`: the full paths of the files the work will go through, in order.
  // A display titled `title` opens for more than one file or for one file
  // over kProgressThreshold.
  OperationProgress(FileOpDialogs& dialogs, WindowId owner, const std::string& title,
                    const std::vector<std::string>& paths);
  // The same for work whose items' sizes are known: `sizes` in order.
  OperationProgress(FileOpDialogs& dialogs, WindowId owner, const std::string& title,
                    std::vector<std::uint64_t> sizes);

  // Whether Cancel was pressed: the work stops, the current file part way.
  bool cancelled();
  // The file at `index` of the paths (shown by `name`) is next.
  void startFile(std::size_t index, const std::string& name);
  // The current file is done (or passed over).
  void fileDone();
  bool copied(std::uint64_t bytesDone, std::uint64_t bytesTotal) override;

 private:
  std::unique_ptr<ProgressDisplay> display_;
  std::vector<std::uint64_t> sizes_;
  ProgressCounts counts_;
  std::uint64_t bytesBeforeFile_ = 0;
  std::size_t index_ = 0;
};

}  // namespace qx
