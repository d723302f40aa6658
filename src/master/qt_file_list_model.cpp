/*
 * Serves the file list to Qt views: setLines swaps in all lines inside a model reset, and texts
 * become QStrings only when a row is shown.
 */
#include "master/qt_file_list_model.h"

namespace qx {

void FileListModel::setLines(FileLines lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  // Any role but display, or a row past the lines, gives an empty QVariant.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const std::string_view text = lines_.text(static_cast<std::size_t>(index.row()));
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qx
