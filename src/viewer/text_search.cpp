#include "viewer/text_search.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "frame/case_fold.h"

namespace qx {

namespace {

constexpr std::size_t kSampleSize = 64 * 1024;

// The characters whose upper-case form differs from them, by that form: with
// the forms themselves, every character that matches another without regard
// to case.
const std::vector<std::pair<char32_t, char32_t>>& FoldedCharacters() {
  static const auto table = [] {
    std::vector<std::pair<char32_t, char32_t>> folded;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
      if (c == 0xD800) c = 0xE000;
      if (const char32_t upper = FoldCase(c); upper != c) folded.emplace_back(upper, c);
    }
    std::sort(folded.begin(), folded.end());
    return folded;
  }();
  return table;
}

// Every character that matches `code`: itself, or without regard to case all
// with the same upper-case form.
std::vector<char32_t> Variants(char32_t code, bool insensitive) {
  if (!insensitive) return {code};
  const char32_t upper = FoldCase(code);
  std::vector<char32_t> variants;
  if (FoldCase(upper) == upper) variants.push_back(upper);
  const auto& folded = FoldedCharacters();
  for (auto it = std::lower_bound(folded.begin(), folded.end(), std::pair{upper, char32_t(0)});
       it != folded.end() && it->first == upper; ++it)
    variants.push_back(it->second);
  return variants;
}

// `code` as the text holds it; nothing when the encoding cannot hold it.
std::optional<std::string> Encode(char32_t code, TextEncoding encoding) {
  if (encoding == TextEncoding::Latin1) {
    if (code > 0xFF) return std::nullopt;
    return std::string(1, static_cast<char>(code));
  }
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// The character at `pos` of a text in `encoding`.
Utf8Char DecodeAt(std::string_view text, std::size_t pos, TextEncoding encoding) {
  if (encoding == TextEncoding::Latin1) return {static_cast<unsigned char>(text[pos]), 1};
  return DecodeUtf8(text, pos);
}

std::size_t ShortestForm(const std::vector<std::string>& forms) {
  std::size_t n = SIZE_MAX;
  for (const auto& f : forms) n = std::min(n, f.size());
  return n;
}

std::size_t LongestForm(const std::vector<std::string>& forms) {
  std::size_t n = 0;
  for (const auto& f : forms) n = std::max(n, f.size());
  return n;
}

}  // namespace

TextMatcher::TextMatcher(std::string_view needle, bool insensitive, TextEncoding encoding,
                         std::string_view sample)
    : insensitive_(insensitive), encoding_(encoding) {
  for (std::size_t i = 0; i < needle.size();) {
    const Utf8Char c = DecodeUtf8(needle, i);
    i += c.length;
    Char one{insensitive ? FoldCase(c.code) : c.code, {}};
    for (const char32_t v : Variants(c.code, insensitive))
      if (auto form = Encode(v, encoding)) one.forms.push_back(std::move(*form));
    possible_ = possible_ && !one.forms.empty();
    chars_.push_back(std::move(one));
  }
  if (!possible_ || chars_.empty()) return;
  for (const auto& form : chars_[0].forms) leads_[static_cast<unsigned char>(form[0])] = true;
  chooseAnchor(sample.substr(0, kSampleSize));
}

// The anchor is the character, among those every form of which is one byte,
// whose bytes are fewest in the sample.
void TextMatcher::chooseAnchor(std::string_view sample) {
  std::array<std::size_t, 256> counts{};
  for (const char c : sample) ++counts[static_cast<unsigned char>(c)];
  std::size_t fewest = SIZE_MAX;
  for (std::size_t i = 0; i < chars_.size(); ++i) {
    if (LongestForm(chars_[i].forms) != 1) continue;
    std::size_t count = 0;
    for (const auto& form : chars_[i].forms) count += counts[static_cast<unsigned char>(form[0])];
    // Few bytes to look for keep the look fast; ties go to the earliest.
    count = count * 4 + chars_[i].forms.size();
    if (count >= fewest) continue;
    fewest = count;
    anchor_ = i;
  }
  if (!anchor_) return;
  for (const auto& form : chars_[*anchor_].forms)
    anchorBytes_.push_back(static_cast<unsigned char>(form[0]));
  for (std::size_t i = 0; i < *anchor_; ++i) {
    minBefore_ += ShortestForm(chars_[i].forms);
    maxBefore_ += LongestForm(chars_[i].forms);
  }
}

std::optional<std::size_t> TextMatcher::matchAt(std::string_view text, std::size_t start) const {
  std::size_t pos = start;
  for (const Char& c : chars_) {
    if (pos >= text.size()) return std::nullopt;
    const Utf8Char t = DecodeAt(text, pos, encoding_);
    if ((insensitive_ ? FoldCase(t.code) : t.code) != c.code) return std::nullopt;
    pos += t.length;
  }
  return pos - start;
}

std::optional<TextMatch> TextMatcher::find(std::string_view text, std::size_t from,
                                           std::size_t before) const {
  if (!possible_ || chars_.empty()) return std::nullopt;
  before = std::min(before, text.size());
  if (!anchor_) {
    for (std::size_t s = from; s < before; ++s)
      if (leads_[static_cast<unsigned char>(text[s])])
        if (const auto length = matchAt(text, s)) return TextMatch{s, *length};
    return std::nullopt;
  }
  // The next place of each anchor byte, looked up again only once passed. The
  // anchor of a match that starts before `before` lies before `end`.
  constexpr std::size_t kNone = std::string_view::npos;
  const std::size_t end = std::min(text.size(), before + maxBefore_ + 1);
  auto look = [&](unsigned char byte, std::size_t p) {
    if (p >= end) return kNone;
    const void* hit = std::memchr(text.data() + p, byte, end - p);
    return hit ? std::size_t(static_cast<const char*>(hit) - text.data()) : kNone;
  };
  std::vector<std::size_t> next;
  for (const unsigned char byte : anchorBytes_) next.push_back(look(byte, from + minBefore_));
  for (;;) {
    const std::size_t p = *std::min_element(next.begin(), next.end());
    if (p == kNone) return std::nullopt;
    // The characters before the anchor put the start in this range.
    const std::size_t lowest = std::max(from, p >= maxBefore_ ? p - maxBefore_ : 0);
    if (lowest >= before) return std::nullopt;
    for (std::size_t s = lowest; s <= p - minBefore_ && s < before; ++s)
      if (const auto length = matchAt(text, s)) return TextMatch{s, *length};
    for (std::size_t i = 0; i < next.size(); ++i)
      if (next[i] == p) next[i] = look(anchorBytes_[i], p + 1);
  }
}

std::optional<TextMatch> FindText(std::string_view text, std::string_view needle,
                                  std::size_t from, bool insensitive, TextEncoding encoding) {
  if (from >= text.size()) return std::nullopt;
  return TextMatcher(needle, insensitive, encoding, text.substr(from)).find(text, from);
}

}  // namespace qx
