/*
 * Serves the shown entries of a ContentsRecord to a Qt view, one row per index in record_.shown,
 * and keeps the column widths in step with them. setShown resets the widths and measures every row
 * again. appendShown widens the columns only for the new rows, and repaints the older rows and the
 * header when the columns grew.
 */
#include "contents/qt_member_model.h"

namespace qx {

int MemberListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(record_.shown.size());
}

QVariant MemberListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const ArcEntry entry = record_.entries[entryAt(index.row())];
  // The aligned text is kept in a variable so that the string_view below points at live text; in
  // classic mode the archiver's own line is shown unchanged.
  const std::string aligned = classic_ ? std::string() : AlignedMemberLine(entry, columns_);
  const std::string_view line = classic_ ? entry.line : aligned;
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

QString MemberListModel::header() const {
  if (classic_) return {};
  // "Packed" is named only when the archive type gives a position for a second size (newSizePos
  // not negative).
  return QString::fromStdString(MemberHeader(columns_, record_.arcType.newSizePos >= 0));
}

bool MemberListModel::measure(std::size_t first) {
  bool grew = false;
  for (std::size_t row = first; row < record_.shown.size(); ++row)
    grew |= columns_.measure(record_.entries[record_.shown[row]]);
  return grew;
}

void MemberListModel::setShown(std::vector<std::size_t> shown) {
  beginResetModel();
  record_.shown = std::move(shown);
  columns_ = MemberColumns();
  measure(0);
  endResetModel();
  emit headerChanged(header());
}

void MemberListModel::appendShown(const std::vector<std::size_t>& more) {
  if (more.empty()) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(more.size()) - 1);
  record_.shown.insert(record_.shown.end(), more.begin(), more.end());
  const bool grew = measure(static_cast<std::size_t>(first));
  endInsertRows();
  if (!grew) return;
  // Wider columns move the text of the rows shown before.
  if (first > 0) emit dataChanged(index(0), index(first - 1));
  emit headerChanged(header());
}

}  // namespace qx
