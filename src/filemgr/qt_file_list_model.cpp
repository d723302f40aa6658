/*
 * Serves the stored file items to a list view as display text, one row per item, with a model
 * reset around each replacement.
 */
#include "filemgr/qt_file_list_model.h"

namespace qx {

void FileListModel::setItems(std::vector<FileItem> items) {
  beginResetModel();
  items_ = std::move(items);
  endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

// Texts are converted from UTF-8 only here, when the view asks for a row; other roles and rows out
// of range get an empty value.
QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const std::string& text = items_[static_cast<std::size_t>(index.row())].text;
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace qx
