/*
 * Writes and reads the trash's text formats: paths percent-encoded byte by byte, the three lines
 * of a .trashinfo, and the lines of "directorysizes". WithDirectorySize builds on
 * WithoutDirectorySize, so afterwards the name has exactly one line, the last.
 */
#include "filemgr/trash_info.h"

#include <cstring>

#include "platform/text_lines.h"

namespace qx {
namespace {

// The '\0' test matters because strchr finds the string's own terminator, which would let a zero
// byte pass unescaped.
bool Unescaped(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("-_.!~*'()/", c));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kPathKey = "Path=";

}  // namespace

std::string EncodeTrashPath(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (Unescaped(byte)) {
      text += c;
    } else {
      text += '%';
      // High nibble, then low: a blank (0x20) becomes "%20".
      text += kHex[byte >> 4];
      text += kHex[byte & 15];
    }
  }
  return text;
}

std::optional<std::string> DecodeTrashPath(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // The bound checks that both digits exist: "%41" gives 'A' (4*16+1 = 65), while "%4" at the
    // end or "%G1" gives nothing.
    const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return bytes;
}

std::string TrashInfoText(const std::string& path, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + EncodeTrashPath(path) + "\nDeletionDate=" + date + "\n";
}

std::optional<std::string> TrashInfoPath(std::string_view text) {
  std::optional<std::string> path;
  ForEachLine(text, [&](std::string_view line) {
    // A Path line that fails to decode leaves `path` empty, so a later Path line is still tried.
    if (!path && line.starts_with(kPathKey)) path = DecodeTrashPath(line.substr(kPathKey.size()));
  });
  return path;
}

std::string WithoutDirectorySize(std::string_view sizes, const std::string& name) {
  const std::string suffix = " " + EncodeTrashPath(name);
  std::string kept;
  ForEachLine(sizes, [&](std::string_view line) {
    // "SIZE TIME NAME": the name is the third field, after exactly two blanks.
    const std::size_t first = line.find(' ');
    // Example: for name "a b" the suffix is " a%20b", so "4096 12 a%20b" is dropped. Empty lines
    // are dropped too; a line with fewer than two blanks is kept.
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (line.empty() || (second != std::string_view::npos && line.substr(second) == suffix))
      return;
    kept.append(line);
    kept += '\n';
  });
  return kept;
}

std::string WithDirectorySize(std::string_view sizes, const std::string& name,
                              std::uint64_t size, std::time_t infoTime) {
  return WithoutDirectorySize(sizes, name) + std::to_string(size) + " " +
         std::to_string(static_cast<long long>(infoTime)) + " " + EncodeTrashPath(name) + "\n";
}

}  // namespace qx
