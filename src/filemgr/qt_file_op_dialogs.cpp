/*
 * Implements FileOpDialogs with Qt dialogs, each parented to the widget of the owner window.
 * Copy/Move and File Info run through RunDialog and succeed only on Accepted; the prompt and the
 * tree go to shared helpers, and the progress window is handed to the caller, who closes it by
 * destroying it.
 */
#include "filemgr/qt_file_op_dialogs.h"

#include "filemgr/copy_move_dialog.h"
#include "filemgr/file_info_dialog.h"
#include "filemgr/progress_dialog.h"
#include "filemgr/tree_dialog.h"
#include "frame/string_entry_dialog.h"
#include "platform/qt_desktop.h"
#include "platform/qt_dialog_runner.h"

namespace qx {

bool QtFileOpDialogs::copyMove(WindowId owner, CopyMoveRequest& request) {
  // The dialog also receives this object, so it can reach these same dialogs.
  CopyMoveDialog dialog(desktop_, *this, QtDesktop::widgetOf(owner), request);
  return RunDialog(dialog) == QDialog::Accepted;
}

std::unique_ptr<ProgressDisplay> QtFileOpDialogs::openProgress(WindowId owner,
                                                               const std::string& title) {
  // The ProgressDialog constructor already shows the window.
  return std::make_unique<ProgressDialog>(QtDesktop::widgetOf(owner),
                                          QString::fromStdString(title));
}

bool QtFileOpDialogs::askString(WindowId owner, const std::string& prompt, std::string& answer) {
  return AskString(desktop_, QtDesktop::widgetOf(owner), prompt, answer);
}

std::string QtFileOpDialogs::chooseFromTree(WindowId owner, const std::string& directory) {
  return ChooseFromTree(desktop_, QtDesktop::widgetOf(owner), settings_, directory);
}

bool QtFileOpDialogs::fileInfo(WindowId owner, FileStatus& status, bool extendedAttributes) {
  FileInfoDialog dialog(desktop_, QtDesktop::widgetOf(owner), status, extendedAttributes);
  return RunDialog(dialog) == QDialog::Accepted;
}

}  // namespace qx
