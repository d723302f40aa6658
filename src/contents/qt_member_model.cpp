#include "contents/qt_member_model.h"

namespace qx {

int MemberListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(record_.shown.size());
}

QVariant MemberListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const std::string_view line = record_.entries[entryAt(index.row())].line;
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

void MemberListModel::setShown(std::vector<std::size_t> shown) {
  beginResetModel();
  record_.shown = std::move(shown);
  endResetModel();
}

void MemberListModel::appendShown(const std::vector<std::size_t>& more) {
  if (more.empty()) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(more.size()) - 1);
  record_.shown.insert(record_.shown.end(), more.begin(), more.end());
  endInsertRows();
}

}  // namespace qx
