#include "grep/qt_grep_list_model.h"

#include <algorithm>

namespace qx {

namespace {

// File names without regard to ASCII case first, then byte by byte.
bool SortsBefore(const std::string& a, const std::string& b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const auto noCase = [&](char x, char y) {
    return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), noCase)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), noCase)) return false;
  return a < b;
}

}  // namespace

QString DisplayText(const std::string& text) {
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
  return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

QVariant GrepListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return DisplayText(text(index.row()));
}

void GrepListModel::add(std::vector<std::string> texts) {
  if (texts.empty()) return;
  if (!sorted_) {
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(texts.size()) - 1);
    std::move(texts.begin(), texts.end(), std::back_inserter(texts_));
    endInsertRows();
    return;
  }
  for (std::string& t : texts) {
    const auto place = std::upper_bound(texts_.begin(), texts_.end(), t, SortsBefore);
    const int row = static_cast<int>(place - texts_.begin());
    beginInsertRows({}, row, row);
    texts_.insert(place, std::move(t));
    endInsertRows();
  }
}

void GrepListModel::clear() {
  beginResetModel();
  texts_.clear();
  endResetModel();
}

}  // namespace qx
