#pragma once
// A list of the grep window: texts kept as the bytes the search found, shown
// as UTF-8 with control characters made visible. The files list keeps its
// entries sorted; the lines list in the order they come.
#include <QAbstractListModel>
#include <string>
#include <utility>
#include <vector>

namespace qx {

class GrepListModel : public QAbstractListModel {
 public:
  explicit GrepListModel(bool sorted, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Appends the texts, or with a sorted list puts each in its place.
  void add(std::vector<std::string> texts);
  void clear();
  const std::string& text(int row) const { return texts_[order_[static_cast<std::size_t>(row)]]; }

 private:
  using Keyed = std::pair<std::string, std::string>;  // sort key, text

  void append(std::vector<std::string> texts);
  void insertSorted(std::vector<std::string> texts);
  // The row before which `keyed` belongs.
  std::size_t placeOf(const Keyed& keyed) const;

  bool sorted_;
  std::vector<std::string> texts_;  // in the order they came
  std::vector<std::string> keys_;   // a sorted list's sort keys, beside texts_
  std::vector<std::size_t> order_;  // the rows: places in texts_, cheap to insert into
};

// `text` for showing in a list: line ends dropped, other control characters
// but tab shown as U+FFFD, bytes that are no UTF-8 as well.
QString DisplayText(const std::string& text);

}  // namespace qx
