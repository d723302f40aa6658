#pragma once
// The member list's model: one row per shown entry, its display line as text.
// The view asks only for the rows it paints, so a list of 100,000 members
// costs one index per member.
#include <QAbstractListModel>

#include "contents/contents_record.h"
#include "contents/member_columns.h"

namespace qx {

class MemberListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit MemberListModel(ContentsRecord& record, QObject* parent = nullptr)
      : QAbstractListModel(parent), record_(record) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Replaces the shown entries in one reset of the views.
  void setShown(std::vector<std::size_t> shown);
  // Shows more entries after the last row.
  void appendShown(const std::vector<std::size_t>& more);

  // The entry a row shows.
  std::size_t entryAt(int row) const { return record_.shown[static_cast<std::size_t>(row)]; }

  // The header row over the rows' columns; none for the classic lines.
  QString header() const;
  // The display lines as the archiver's words were laid out, in columns of
  // fixed least widths, without a header.
  void showClassic(bool classic) { classic_ = classic; }

 signals:
  // The columns grew or shrank: the header row to show.
  void headerChanged(const QString& header);

 private:
  // Widens the columns for the rows from `first`; true when they grew.
  bool measure(std::size_t first);

  ContentsRecord& record_;
  MemberColumns columns_;  // sized to the rows shown
  bool classic_ = false;
};

}  // namespace qx
