#pragma once
// The master window's file list as a model: the items of the last fill, their
// texts converted only when a row is shown.
#include <QAbstractListModel>
#include <vector>

#include "filemgr/file_list.h"

namespace qx {

class FileListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void setItems(std::vector<FileItem> items);
  const std::vector<FileItem>& items() const { return items_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<FileItem> items_;
};

}  // namespace qx
