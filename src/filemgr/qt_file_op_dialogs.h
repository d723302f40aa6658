#pragma once
// The file operations' dialogs for real: the Copy/Move dialog, the progress
// window, the String Entry prompt and File Info.
#include "filemgr/file_op_dialogs.h"

namespace qx {

class QtFileOpDialogs : public FileOpDialogs {
 public:
  QtFileOpDialogs(Desktop& desktop, LaterFeatures& later) : desktop_(desktop), later_(later) {}

  bool copyMove(WindowId owner, CopyMoveRequest& request) override;
  std::unique_ptr<ProgressDisplay> openProgress(WindowId owner, const std::string& title) override;
  bool askString(WindowId owner, const std::string& prompt, std::string& answer) override;
  bool fileInfo(WindowId owner, FILESTATUS3& status, bool extendedAttributes) override;

 private:
  Desktop& desktop_;
  LaterFeatures& later_;
};

}  // namespace qx
