#pragma once
// The master window's file list as a model: the lines of the last fill, their
// texts converted only when a row is shown.
#include <QAbstractListModel>

#include "filemgr/file_list.h"

namespace qx {

class FileListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  void setLines(FileLines lines);
  const FileLines& lines() const { return lines_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  FileLines lines_;
};

}  // namespace qx
