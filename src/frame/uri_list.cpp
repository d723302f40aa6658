/*
 * Converts between local paths and file: URIs for drag and drop. FileUri percent-encodes every
 * byte outside a small unreserved set, and FileUriList ends each URI with CRLF. ParseUriList
 * splits a text/uri-list into the local paths it names and the lines it cannot use. LocalPath
 * accepts only file: URIs for this machine, decodes their escapes, and rejects any result that
 * holds a NUL.
 */
#include "frame/uri_list.h"

#include <unistd.h>

#include <climits>
#include <optional>

#include "frame/case_fold.h"
#include "frame/text_helpers.h"

namespace qx {

namespace {

constexpr std::string_view kScheme = "file:";

bool Unreserved(unsigned char c) {
  // '/' is kept so path separators stay literal; every other byte, spaces and bytes from 0x80 up
  // included, is escaped.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes `encoded` stands for; none for a "%" not followed by two hex digits.
std::optional<std::string> Decoded(std::string_view encoded) {
  std::string bytes;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      bytes.push_back(encoded[i]);
      continue;
    }
    // A '%' too close to the end is refused: in "a%4" the '%' is at 1, and 1 + 2 reaches the size
    // 3.
    if (i + 2 >= encoded.size()) return std::nullopt;
    const int high = HexValue(encoded[i + 1]);
    const int low = HexValue(encoded[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "%20" this gives 2 * 16 + 0 = 32, a space.
    bytes.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return bytes;
}

bool ThisMachine(std::string_view host) {
  if (host.empty() || host == "localhost") return true;
  char name[HOST_NAME_MAX + 1] = {};
  // The buffer is zeroed and one byte longer than the size passed, so the name stays
  // NUL-terminated even when truncated; a failing call counts as another host.
  return gethostname(name, sizeof name - 1) == 0 && host == name;
}

// The local path a "file:" URI names; none for another host or a bad escape.
std::optional<std::string> LocalPath(std::string_view uri) {
  if (!StartsWithNoCase(uri, kScheme)) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !ThisMachine(rest.substr(0, slash)))
      return std::nullopt;
    // The slash is kept, since it begins the path.
    rest.remove_prefix(slash);
  }
  if (!rest.starts_with('/')) return std::nullopt;
  std::optional<std::string> path = Decoded(rest);
  // A NUL byte would cut the path short when it reaches the system.
  if (path && path->find('\0') != std::string::npos) return std::nullopt;
  return path;
}

}  // namespace

std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const unsigned char c : path) {
    if (Unreserved(c)) {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      // A space (32) gives "%20": c >> 4 picks the high digit and c & 15 the low one. Iterating as
      // unsigned char keeps the index positive for bytes from 0x80 up.
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri;
}

std::string FileUriList(const std::vector<std::string>& paths) {
  std::string list;
  // Every URI, the last one included, ends in CRLF; an empty list of paths gives an empty string.
  for (const std::string& path : paths) list += FileUri(path) + "\r\n";
  return list;
}

DroppedUris ParseUriList(std::string_view list) {
  DroppedUris dropped;
  while (!list.empty()) {
    const std::size_t end = list.find('\n');
    std::string line(list.substr(0, end));
    // A last line without '\n' is taken whole; a CR before the '\n' is removed by the trim below.
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    TrimRight(kLineEnds, line);
    TrimLeft(kBlanks, TrimRight(kBlanks, line));
    // Blank lines and lines starting with '#', which are comments in a uri-list, are skipped.
    if (line.empty() || line.front() == '#') continue;
    // Any line LocalPath refuses, whether another scheme, another host or a bad escape, is kept
    // trimmed in `foreign`.
    if (std::optional<std::string> path = LocalPath(line))
      dropped.paths.push_back(std::move(*path));
    else
      dropped.foreign.push_back(std::move(line));
  }
  return dropped;
}

}  // namespace qx
