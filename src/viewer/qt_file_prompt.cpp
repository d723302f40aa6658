/*
 * Asks the user for one file through a QFileDialog, set up either to open an existing file or to
 * name one to save. The initial name's folder opens the dialog, and its last part becomes a name
 * filter when it holds * or ?, else the file picked in advance.
 */
#include "viewer/qt_file_prompt.h"

#include <QFileDialog>
#include <filesystem>

#include "platform/qt_dialog_runner.h"

namespace qx {

std::optional<std::string> AskFileName(QWidget* owner, const QString& title, const QString& button,
                                       const std::string& initial, FilePurpose purpose) {
  QFileDialog dialog(owner, title);
  // The viewer asks its own question about an existing file.
  dialog.setOptions(QFileDialog::DontConfirmOverwrite);
  if (purpose == FilePurpose::Open) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  }
  dialog.setLabelText(QFileDialog::Accept, button);
  // An empty name becomes "*", which has no parent path, so the dialog keeps its own folder and
  // lists every file.
  const std::filesystem::path start(initial.empty() ? "*" : initial);
  if (start.has_parent_path()) dialog.setDirectory(QString::fromStdString(start.parent_path()));
  const QString leaf = QString::fromStdString(start.filename().string());
  if (leaf.contains('*') || leaf.contains('?'))
    dialog.setNameFilter(leaf);
  else
    dialog.selectFile(leaf);
  if (RunDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace qx
