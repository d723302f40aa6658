/*
 * Holds the texts of one grep list. Texts are stored in arrival order in texts_, and order_ maps
 * each row to its index there, so an insertion shifts indices, not strings. A sorted list keeps a
 * lowered sort key beside each text in keys_ and finds each new text's row by binary search over
 * the rows.
 */
#include "grep/qt_grep_list_model.h"

#include <algorithm>

namespace qx {

namespace {

// The order of the files list: names without regard to ASCII case first,
// then byte by byte.
std::string SortKey(const std::string& text) {
  std::string key = text;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return key;
}

}  // namespace

QString DisplayText(const std::string& text) {
  // fromUtf8 turns byte sequences that are not UTF-8 into U+FFFD.
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  QString result;
  result.reserve(shown.size());
  for (const QChar c : shown) {
    if (c == u'\n' || c == u'\r') continue;
    result += (c.unicode() < 0x20 && c != u'\t') ? QChar(QChar::ReplacementCharacter) : c;
  }
  return result;
}

GrepListModel::GrepListModel(bool sorted, QObject* parent)
    : QAbstractListModel(parent), sorted_(sorted) {}

int GrepListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

QVariant GrepListModel::data(const QModelIndex& index, int role) const {
  // Only display text is given, and rows past the end give nothing.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return DisplayText(text(index.row()));
}

void GrepListModel::add(std::vector<std::string> texts) {
  if (texts.empty()) return;
  if (sorted_)
    insertSorted(std::move(texts));
  else
    append(std::move(texts));
}

void GrepListModel::append(std::vector<std::string> texts) {
  const int first = rowCount();
  // The last new row is first + n - 1; an empty batch never gets here because add returns first.
  beginInsertRows({}, first, first + static_cast<int>(texts.size()) - 1);
  for (std::string& t : texts) {
    order_.push_back(texts_.size());
    texts_.push_back(std::move(t));
  }
  endInsertRows();
}

// New texts that fall between the same two rows go in as one run, the runs
// from the last row up so that the places of the earlier ones hold.
void GrepListModel::insertSorted(std::vector<std::string> texts) {
  // Places are found against the existing rows only, before any insert. With rows "a" and "c" and
  // new "b1", "b2" and "d", the places are 1, 1 and 2: "d" goes in at row 2 first, then "b1" and
  // "b2" at row 1, which the later insert left unmoved.
  std::vector<Keyed> keyed;
  for (std::string& t : texts) keyed.push_back({SortKey(t), std::move(t)});
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::size_t> places;
  for (const Keyed& k : keyed) places.push_back(placeOf(k));
  std::size_t end = keyed.size();
  while (end > 0) {
    std::size_t begin = end - 1;
    while (begin > 0 && places[begin - 1] == places[end - 1]) --begin;
    const auto row = static_cast<int>(places[begin]);
    beginInsertRows({}, row, row + static_cast<int>(end - begin) - 1);
    std::vector<std::size_t> run;
    for (std::size_t i = begin; i < end; ++i) {
      run.push_back(texts_.size());
      keys_.push_back(std::move(keyed[i].first));
      texts_.push_back(std::move(keyed[i].second));
    }
    order_.insert(order_.begin() + row, run.begin(), run.end());
    endInsertRows();
    end = begin;
  }
}

std::size_t GrepListModel::placeOf(const Keyed& keyed) const {
  // upper_bound puts a new entry after equal ones, so a duplicate follows the existing copy.
  const auto place = std::upper_bound(order_.begin(), order_.end(), keyed,
                                      [this](const Keyed& k, std::size_t row) {
                                        return k < Keyed(keys_[row], texts_[row]);
                                      });
  return static_cast<std::size_t>(place - order_.begin());
}

void GrepListModel::clear() {
  beginResetModel();
  texts_.clear();
  keys_.clear();
  order_.clear();
  endResetModel();
}

}  // namespace qx
