/*
 * Converts archive signatures between their written escape form and raw bytes. DecodeSignature
 * walks the text once: it skips nested comments and lone slashes, and it decodes escapes with this
 * file's DecodeEscape. EncodeSignature writes a readable hex form and falls back to ShortForm when
 * that form is longer than the limit.
 */
#include "archiver/signature_codec.h"

#include <cctype>
#include <cstdio>

namespace qx {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decodes the escape whose backslash stands before `pos`; advances `pos`.
unsigned char DecodeEscape(std::string_view in, std::size_t& pos) {
  const char c = in[pos++];
  switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'x': {
      // A "\x" with no hex digit after it gives the letter 'x' itself.
      if (pos >= in.size() || HexValue(in[pos]) < 0) return 'x';
      unsigned value = 0;
      while (pos < in.size() && HexValue(in[pos]) >= 0)
        value = (value * 16 + static_cast<unsigned>(HexValue(in[pos++]))) & 0xff;
      return static_cast<unsigned char>(value);
    }
    default:
      if (!IsDigit(c)) return static_cast<unsigned char>(c);
      unsigned value = static_cast<unsigned>(c - '0');
      while (pos < in.size() && IsDigit(in[pos]))
        value = (value * 10 + static_cast<unsigned>(in[pos++] - '0')) & 0xff;
      return static_cast<unsigned char>(value);
  }
}

bool WrittenAsIs(unsigned char c) {
  return c < 0x80 && std::isgraph(c) && c != '\\' && c != '/';
}

// Each byte as it is where the line allows: a reader ends the line at a line
// feed and drops carriage returns at its end.
std::string ShortForm(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\\' || c == '/')
      (out += '\\') += c;
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r' && i + 1 == bytes.size())
      out += "\\r";
    else
      out += c;
  }
  return out;
}

}  // namespace

std::string DecodeSignature(std::string_view in) {
  std::string out;
  int depth = 0;  // open comments
  std::size_t pos = 0;
  while (pos < in.size()) {
    const char c = in[pos];
    if (c == '/' && pos + 1 < in.size() && in[pos + 1] == '*') {
      ++depth;
      pos += 2;
    } else if (depth > 0) {
      if (c == '*' && pos + 1 < in.size() && in[pos + 1] == '/') {
        --depth;
        pos += 2;
      } else {
        ++pos;
      }
    } else if (c == '/') {
      ++pos;
    } else if (c == '\\') {
      if (++pos >= in.size()) break;  // a lone backslash at the end
      const unsigned char byte = DecodeEscape(in, pos);
      // A decoded zero ends the signature, as a raw NUL does below.
      if (byte == 0) break;
      out.push_back(static_cast<char>(byte));
    } else {
      if (c == '\0') break;
      out.push_back(c);
      ++pos;
    }
  }
  return out;
}

std::string EncodeSignature(std::string_view bytes, std::size_t limit) {
  std::string out;
  bool afterHex = false;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // Bytes 0x01 and 'a' become "\x1\x61", since "\x1a" would decode as the single byte 0x1a.
    if (WrittenAsIs(c) && !(afterHex && HexValue(ch) >= 0)) {
      out += ch;
      afterHex = false;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%x", c);
      out += hex;
      afterHex = true;
    }
  }
  return out.size() <= limit ? out : ShortForm(bytes);
}

}  // namespace qx
