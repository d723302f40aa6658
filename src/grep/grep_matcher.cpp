#include "grep/grep_matcher.h"

#include <array>

#include "frame/case_fold.h"

namespace qx {

namespace {

// Length of a range element: "[", first, "-", last, "]".
constexpr std::size_t kRangeLength = 5;

const std::array<char, 128>& AsciiUpper() {
  static const std::array<char, 128> table = [] {
    std::array<char, 128> t{};
    for (int c = 0; c < 128; ++c) t[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return t;
  }();
  return table;
}

// Writes `code` as UTF-8 at `out`; a raw byte as itself. Returns the end.
char* PutUtf8(char32_t code, char* out) {
  if (code >= kRawByte) {
    *out++ = static_cast<char>(code - kRawByte);
  } else if (code < 0x80) {
    *out++ = static_cast<char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code >> 6));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (code >> 12));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (code >> 18));
    *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// The ASCII letters that are also the upper case of a character beyond
// ASCII (I of the dotless i, S of the long s).
const std::array<bool, 128>& UpperOfWide() {
  static const std::array<bool, 128> table = [] {
    std::array<bool, 128> t{};
    for (char32_t code = 0x80; code < 0x20000; ++code)
      if (const char32_t upper = FoldCase(code); upper < 0x80) t[upper] = true;
    return t;
  }();
  return table;
}

bool IsAscii(std::string_view text) {
  unsigned char any = 0;
  for (const char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The needle's byte that is looked for first: its first one that is no
// letter, as one byte value is found fastest; else its first letter.
std::size_t ScanIndex(std::string_view needle) {
  for (std::size_t i = 0; i < needle.size(); ++i)
    if (!IsAsciiLetter(needle[i])) return i;
  return 0;
}

// The next place from `from` in `line` holding `a` or `b`; npos for none.
std::size_t FindEither(std::string_view line, std::size_t from, char a, char b) {
  const std::size_t first = line.find(a, from);
  if (a == b) return first;
  return std::min(first, line.substr(0, first == std::string_view::npos ? line.size() : first)
                             .find(b, from));
}

bool SameNoCase(std::string_view text, std::string_view upperNeedle) {
  const auto& upper = AsciiUpper();
  for (std::size_t k = 0; k < upperNeedle.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c >= 0x80 || upper[c] != upperNeedle[k]) return false;
  }
  return true;
}

// Whether the upper-case ASCII `needle` occurs in `line` without regard to
// the case of ASCII letters: each place that holds the scan byte in either
// case is checked whole.
bool FindAsciiNoCase(std::string_view line, std::string_view needle) {
  if (needle.empty()) return true;
  if (needle.size() > line.size()) return false;
  const std::size_t scan = ScanIndex(needle);
  const char upper = needle[scan];
  const char lower = IsAsciiLetter(upper) ? static_cast<char>(upper | 0x20) : upper;
  const std::size_t last = line.size() - needle.size() + scan;  // last place for the scan byte
  for (std::size_t at = FindEither(line, scan, upper, lower); at != std::string_view::npos && at <= last;
       at = FindEither(line, at + 1, upper, lower))
    if (SameNoCase(line.substr(at - scan), needle)) return true;
  return false;
}

void DecodeAll(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeUtf8(text, pos);
    out.push_back(c.code);
    pos += c.length;
  }
}

}  // namespace

void FoldToUpper(std::string_view text, std::string& out) {
  // An upper-case letter takes at most half as many bytes again as its
  // lower-case one (two bytes become three).
  out.resize(text.size() + text.size() / 2 + 4);
  const auto& upper = AsciiUpper();
  char* to = out.data();
  for (std::size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      *to++ = upper[byte];
      ++pos;
      continue;
    }
    const Utf8Char c = DecodeUtf8(text, pos);
    to = PutUtf8(FoldCase(c.code), to);
    pos += c.length;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

GrepMatcher::GrepMatcher(std::string_view pattern, bool absolute, bool caseSensitive)
    : absolute_(absolute), caseSensitive_(caseSensitive) {
  if (absolute_) {
    if (caseSensitive_) {
      needle_ = pattern;
      return;
    }
    FoldToUpper(pattern, needle_);
    needleAscii_ = IsAscii(needle_);
    for (const char c : needle_)
      needleWide_ = needleWide_ || (needleAscii_ && UpperOfWide()[static_cast<unsigned char>(c)]);
    return;
  }
  std::vector<char32_t> chars;
  DecodeAll(pattern, chars);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    switch (chars[i]) {
      case '*':
        elements_.push_back({Element::Star});
        break;
      case '?':
        elements_.push_back({Element::AnyOne});
        break;
      case '[':
        if (i + kRangeLength > chars.size() || chars[i + 2] != '-' || chars[i + 4] != ']') {
          malformed_ = true;
          return;
        }
        elements_.push_back({Element::Range, chars[i + 1], chars[i + 3]});
        i += kRangeLength - 1;
        break;
      default:
        elements_.push_back({Element::Same, chars[i]});
    }
  }
}

bool GrepMatcher::matches(std::string_view line) {
  if (!absolute_) return matchesWildcard(line);
  if (caseSensitive_) return line.find(needle_) != std::string_view::npos;
  return matchesWithoutCase(line);
}

bool GrepMatcher::matchesWithoutCase(std::string_view line) {
  if (needleAscii_ && (!needleWide_ || IsAscii(line))) return FindAsciiNoCase(line, needle_);
  FoldToUpper(line, folded_);
  return std::string_view(folded_).find(needle_) != std::string_view::npos;
}

// Walks line and pattern together; at a mismatch the pattern goes back to
// just after the last "*" seen, which takes one character more. Since "*" is
// the only element that spans several characters, this finds a match exactly
// when one exists, in time proportional to line times pattern.
bool GrepMatcher::matchesWildcard(std::string_view line) {
  if (malformed_) return false;
  DecodeAll(line, chars_);
  const std::size_t n = elements_.size();
  std::size_t p = 0, c = 0;
  std::size_t starP = n, starC = 0;  // no "*" seen yet
  while (c < chars_.size()) {
    if (p < n) {
      const Element& e = elements_[p];
      if (e.kind == Element::Star) {
        if (p + 1 == n) return true;  // a final "*" takes the rest at once
        starP = p++;
        starC = c;
        continue;
      }
      const char32_t ch = chars_[c];
      const bool fits = e.kind == Element::AnyOne ||
                        (e.kind == Element::Range && ch >= e.low && ch <= e.high) ||
                        (e.kind == Element::Same && ch == e.low);
      if (fits) {
        ++p;
        ++c;
        continue;
      }
    }
    if (starP == n) return false;
    p = starP + 1;
    c = ++starC;
  }
  while (p < n && elements_[p].kind == Element::Star) ++p;
  return p == n;
}

}  // namespace qx
