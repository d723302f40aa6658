#include "frame/case_fold.h"

#include <locale.h>
#include <wctype.h>

#include <optional>

#include "frame/utf8_text.h"

namespace qx {

namespace {

// Sequence length and the payload bits of a lead byte; 0 for no lead byte.
std::size_t LeadLength(unsigned char byte, char32_t& bits) {
  if (byte < 0x80) { bits = byte; return 1; }
  if ((byte & 0xE0) == 0xC0) { bits = byte & 0x1F; return 2; }
  if ((byte & 0xF0) == 0xE0) { bits = byte & 0x0F; return 3; }
  if ((byte & 0xF8) == 0xF0) { bits = byte & 0x07; return 4; }
  return 0;
}

// Rejects overlong forms, surrogates and values beyond U+10FFFF.
bool IsWellFormed(char32_t code, std::size_t length) {
  static constexpr char32_t kShortestMin[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kShortestMin[length] && code <= 0x10FFFF &&
         !(code >= 0xD800 && code <= 0xDFFF);
}

locale_t Utf8Locale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  return locale;
}

}  // namespace

Utf8Char DecodeUtf8(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const Utf8Char raw{kRawByte + lead, 1};
  char32_t code = 0;
  const std::size_t length = LeadLength(lead, code);
  if (length == 0 || pos + length > text.size()) return raw;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if (!IsUtf8Continuation(next)) return raw;
    code = (code << 6) | (next & 0x3F);
  }
  return IsWellFormed(code, length) ? Utf8Char{code, length} : raw;
}

char32_t FoldCase(char32_t code) {
  if (code >= kRawByte) return code;
  if (const locale_t locale = Utf8Locale())
    return static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), locale));
  // Without the UTF-8 locale only the plain Latin letters fold.
  return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code;
}

namespace {

// How far `text` and `prefix` run alike from their starts, case ignored:
// the bytes of `text` matched, or nothing when `prefix` runs out of step.
std::optional<std::size_t> MatchedNoCase(std::string_view text, std::string_view prefix) {
  std::size_t t = 0;
  std::size_t p = 0;
  while (p < prefix.size()) {
    if (t >= text.size()) return std::nullopt;
    const Utf8Char a = DecodeUtf8(text, t);
    const Utf8Char b = DecodeUtf8(prefix, p);
    if (FoldCase(a.code) != FoldCase(b.code)) return std::nullopt;
    t += a.length;
    p += b.length;
  }
  return t;
}

}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return MatchedNoCase(text, prefix).has_value();
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  return MatchedNoCase(a, b) == a.size();
}

}  // namespace qx
