/*
 * Turns names as listings print them back into the bytes the archive stores, either from a
 * C-quoted name at the start of a line or from a name with inline backslash escapes. Both ways
 * share one escape decoder, which appends the decoded byte to the name being built and returns
 * where reading resumes. Where decoding cannot be trusted, the printed text comes back whole and
 * marked not exact, and a name holding a line feed is marked not exact too. A hard link's target
 * is kept only when it decodes cleanly.
 */
#include "archiver/listed_name.h"

namespace qx {

namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

std::optional<char> SimpleEscape(char c) {
  switch (c) {
    case '\\': return '\\';
    case '"': return '"';
    case '?': return '?';
    case '\'': return '\'';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return std::nullopt;
  }
}

// Decodes the escape at text[at] (just after its backslash) into `out`; the
// index after it, or none when it is not an escape.
std::optional<std::size_t> DecodeEscape(std::string_view text, std::size_t at, std::string& out) {
  if (at >= text.size()) return std::nullopt;
  if (IsOctal(text[at])) {
    int value = 0;
    std::size_t end = at;
    while (end < text.size() && end < at + 3 && IsOctal(text[end])) value = value * 8 + (text[end++] - '0');
    // Three octal digits can reach 511 ("\777"), which is more than one byte, so such an escape
    // counts as broken.
    if (value > 0xff) return std::nullopt;
    out += static_cast<char>(value);
    return end;
  }
  const std::optional<char> c = SimpleEscape(text[at]);
  if (!c) return std::nullopt;
  out += *c;
  return at + 1;
}

ListedName Verbatim(std::string_view text) { return {std::string(text), false}; }

void RefuseLineFeed(ListedName& listed) {
  if (listed.name.find('\n') != std::string::npos) listed.exact = false;
}

}  // namespace

namespace {

// The C-quoted name at the start of `text`, and in `end` the index after its
// closing quote; none when the quotes or an escape are broken.
std::optional<std::string> QuotedAtStart(std::string_view text, std::size_t& end) {
  if (text.empty() || text[0] != '"') return std::nullopt;
  // Most names hold no escape: taken whole up to the closing quote.
  const std::size_t special = text.find_first_of("\"\\", 1);
  if (special != std::string_view::npos && text[special] == '"') {
    end = special + 1;
    return std::string(text.substr(1, special - 1));
  }
  std::string name;
  for (std::size_t at = 1; at < text.size();) {
    const char c = text[at];
    if (c == '"') {
      end = at + 1;
      return name;
    }
    if (c != '\\') {
      name += c;
      ++at;
      continue;
    }
    const std::optional<std::size_t> next = DecodeEscape(text, at + 1, name);
    if (!next) return std::nullopt;
    at = *next;
  }
  return std::nullopt;  // no closing quote
}

}  // namespace

ListedName DecodeQuotedName(std::string_view text) {
  std::size_t end = 0;
  std::optional<std::string> name = QuotedAtStart(text, end);
  if (!name) return Verbatim(text);
  ListedName listed{std::move(*name)};
  RefuseLineFeed(listed);
  const std::string_view rest = text.substr(end);
  // Continuing that example, rest is " link to \"c\"", so the target "c" is kept; a broken quote
  // or a line feed there leaves the target empty while the name stays exact.
  if (rest.starts_with(kHardLinkMarker)) {
    const auto target = QuotedAtStart(rest.substr(kHardLinkMarker.size()), end);
    if (target && target->find('\n') == std::string::npos) listed.hardLinkTarget = *target;
  }
  return listed;
}

ListedName DecodeEscapedName(std::string_view text, std::optional<std::string_view> linkMarker) {
  if (linkMarker) {
    const std::size_t marker = text.find(*linkMarker);
    if (marker != std::string_view::npos) {
      // A second marker makes the split ambiguous, so the whole text comes back as printed, not
      // exact.
      if (text.find(*linkMarker, marker + 1) != std::string_view::npos) return Verbatim(text);
      ListedName listed = DecodeEscapedName(text.substr(0, marker), std::nullopt);
      // With any other marker, such as " -> ", the part after it is dropped; only the hard-link
      // marker keeps its target, and only when that target decoded exactly.
      if (*linkMarker == kHardLinkMarker) {
        const ListedName target =
            DecodeEscapedName(text.substr(marker + linkMarker->size()), std::nullopt);
        if (target.exact) listed.hardLinkTarget = target.name;
      }
      return listed;
    }
  }
  ListedName listed;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] != '\\') {
      listed.name += text[at++];
      continue;
    }
    const std::optional<std::size_t> next = DecodeEscape(text, at + 1, listed.name);
    // A backslash that starts no known escape, or ends the text, gives up on the whole name rather
    // than keep a half-decoded one.
    if (!next) return Verbatim(text);
    at = *next;
  }
  RefuseLineFeed(listed);
  return listed;
}

}  // namespace qx
