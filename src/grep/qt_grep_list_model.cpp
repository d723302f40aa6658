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
  return parent.isValid() ? 0 : static_cast<int>(order_.size());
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
    for (std::string& t : texts) {
      order_.push_back(texts_.size());
      texts_.push_back(std::move(t));
    }
    endInsertRows();
    return;
  }
  // New texts that fall between the same two rows go in as one run, the
  // runs from the last row up so that the places of the earlier ones hold.
  std::sort(texts.begin(), texts.end(), SortsBefore);
  std::vector<std::size_t> places;
  for (const std::string& t : texts)
    places.push_back(static_cast<std::size_t>(
        std::upper_bound(order_.begin(), order_.end(), t,
                         [this](const std::string& a, std::size_t b) { return SortsBefore(a, texts_[b]); }) -
        order_.begin()));
  std::size_t end = texts.size();
  while (end > 0) {
    std::size_t begin = end - 1;
    while (begin > 0 && places[begin - 1] == places[end - 1]) --begin;
    const auto row = static_cast<int>(places[begin]);
    beginInsertRows({}, row, row + static_cast<int>(end - begin) - 1);
    std::vector<std::size_t> run;
    for (std::size_t i = begin; i < end; ++i) {
      run.push_back(texts_.size());
      texts_.push_back(std::move(texts[i]));
    }
    order_.insert(order_.begin() + row, run.begin(), run.end());
    endInsertRows();
    end = begin;
  }
}

void GrepListModel::clear() {
  beginResetModel();
  texts_.clear();
  order_.clear();
  endResetModel();
}

}  // namespace qx
