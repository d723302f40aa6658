/*
 * Orders list texts by their bytes with ASCII letters folded to lowercase, then by length, then by
 * the raw bytes, so texts differing only in case still get a fixed order.
 */
#include "filemgr/list_order.h"

#include <algorithm>

namespace qx {

namespace {

// Only A to Z fold; every other byte, including those above 127, compares by its unsigned value.
unsigned char Folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

}  // namespace

bool ListsBefore(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Folded(a[i]), y = Folded(b[i]);
    if (x != y) return x < y;
  }
  // Example: "ab" sorts before "abc"; "Ab" and "ab" tie after folding and on length, so the plain
  // comparison puts "Ab" first.
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void SortListTexts(std::vector<std::string>& texts, bool descending) {
  SortListTexts(texts.begin(), texts.end(), descending);
}

void SortListTexts(std::vector<std::string>::iterator first,
                   std::vector<std::string>::iterator last, bool descending) {
  // Descending swaps the arguments rather than negating, which keeps a strict ordering for
  // std::sort.
  if (descending)
    std::sort(first, last,
              [](const std::string& a, const std::string& b) { return ListsBefore(b, a); });
  else
    std::sort(first, last, ListsBefore);
}

}  // namespace qx
