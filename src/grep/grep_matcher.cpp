#include "grep/grep_matcher.h"

#include <array>
#include <cstring>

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
    if (caseSensitive_)
      needle_ = pattern;
    else
      FoldToUpper(pattern, needle_);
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
  std::string_view haystack = line;
  if (!caseSensitive_) {
    FoldToUpper(line, folded_);
    haystack = folded_;
  }
  return memmem(haystack.data(), haystack.size(), needle_.data(), needle_.size()) != nullptr;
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
