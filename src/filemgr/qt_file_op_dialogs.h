#pragma once
// The file operations' dialogs for real: the Copy/Move dialog, the progress
// window, the String Entry prompt, the Directory Tree and File Info.
#include "filemgr/file_op_dialogs.h"

namespace qx {

class QtFileOpDialogs : public FileOpDialogs {
 public:
  // The tree reads SaveTrees and SmallFont from `settings`.
  QtFileOpDialogs(Desktop& desktop, const Settings& settings)
      : desktop_(desktop), settings_(settings) {}

  bool copyMove(WindowId owner, CopyMoveRequest& request) override;
  std::unique_ptr<ProgressDisplay> openProgress(WindowId owner, const std::string& title) override;
  bool askString(WindowId owner, const std::string& prompt, std::string& answer) override;
  std::string chooseFromTree(WindowId owner, const std::string& directory) override;
  bool fileInfo(WindowId owner, FileStatus& status, bool extendedAttributes) override;

 private:
  Desktop& desktop_;
  const Settings& settings_;
};

}  // namespace qx
