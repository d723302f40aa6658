#include "frame/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>

#include "frame/atomic_file.h"
#include "platform/little_endian.h"

namespace qx {

namespace {

constexpr std::string_view kSection = "QX";
constexpr char kHexDigits[] = "0123456789abcdef";

// ---- Escaping: any bytes in keys and values survive one line of text.

// In keys, "=" ends the key, and "[", ";" or "#" at the start would read as
// a section header or a comment; elsewhere a key keeps them as they are
// ("Mask#0"), so that a person reads the file as written.
bool NeedsHexEscape(unsigned char c, bool inKey, bool atStart) {
  if (c < 0x20 || c == 0x7f) return true;
  return inKey && (c == '=' || (atStart && (c == '[' || c == ';' || c == '#')));
}

std::string Escape(std::string_view text, bool inKey) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (NeedsHexEscape(c, inKey, i == 0)) {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte written by the escape at text[i] (just after the backslash) and the
// escape's length; nothing for a backslash that starts no escape, which then
// stands for itself.
std::optional<std::pair<char, std::size_t>> DecodeEscape(std::string_view text, std::size_t i) {
  if (i >= text.size()) return std::nullopt;
  switch (text[i]) {
    case '\\': return std::pair{'\\', std::size_t{1}};
    case 'n': return std::pair{'\n', std::size_t{1}};
    case 'r': return std::pair{'\r', std::size_t{1}};
    case 't': return std::pair{'\t', std::size_t{1}};
    case 'x': break;
    default: return std::nullopt;
  }
  if (i + 2 >= text.size()) return std::nullopt;
  const int hi = HexValue(text[i + 1]);
  const int lo = HexValue(text[i + 2]);
  if (hi < 0 || lo < 0) return std::nullopt;
  return std::pair{static_cast<char>(hi * 16 + lo), std::size_t{3}};
}

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto escape = text[i] == '\\' ? DecodeEscape(text, i + 1) : std::nullopt;
    if (escape) {
      out += escape->first;
      i += escape->second;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string ToHex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0xf];
  }
  return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexValue(hex[i]);
    const int lo = HexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

// ---- Numbers: decimal ("SaveTimer=26"). Profiles written before held the
// four bytes of a little-endian number as eight hex digits ("1a000000"); they
// are still read. A decimal number of exactly eight digits is written with a
// "+" so that it never reads as that older form.

constexpr std::size_t kLegacyNumberDigits = 8;

bool AllHexDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return HexValue(c) >= 0; });
}

std::string FormatNumber(std::int32_t value) {
  std::string text = std::to_string(value);
  if (text.size() == kLegacyNumberDigits && AllHexDigits(text)) text.insert(0, "+");
  return text;
}

std::optional<std::int32_t> ParseNumber(std::string_view text) {
  if (text.size() == kLegacyNumberDigits && AllHexDigits(text)) {
    const auto bytes = FromHex(text);
    return static_cast<std::int32_t>(*ReadLe32(*bytes, 0));
  }
  std::int64_t value = 0;
  const char* first = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last || value < INT32_MIN ||
      value > INT32_MAX)
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// ---- The file as lines; entries are the key=value lines inside [QX].

using Lines = std::vector<std::string>;

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const Lines& lines) {
  std::string text;
  for (const auto& line : lines) text += line + '\n';
  return text;
}

// The section name when the line is a section header.
std::optional<std::string_view> SectionOf(std::string_view line) {
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
  return line.substr(1, line.size() - 2);
}

// The key of an entry line; nothing for comments and lines without "=".
std::optional<std::string> KeyOf(std::string_view line) {
  if (line.empty() || line.front() == ';' || line.front() == '#') return std::nullopt;
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Unescape(line.substr(0, eq));
}

std::string EntryLine(const std::string& key, std::string_view encoded) {
  return Escape(key, true) + "=" + std::string(encoded);
}

std::optional<std::string> FindValue(const Lines& lines, const std::string& key) {
  bool inSection = false;
  for (const auto& line : lines) {
    if (const auto section = SectionOf(line)) {
      inSection = *section == kSection;
    } else if (inSection && KeyOf(line) == key) {
      return Unescape(std::string_view(line).substr(line.find('=') + 1));
    }
  }
  return std::nullopt;
}

// Replaces the first entry of `key` in any [QX] section and drops the others,
// removes them all when `encoded` is nothing, or adds the entry at the end of
// the first [QX] section, which is added when missing.
Lines SetValue(const Lines& lines, const std::string& key,
               const std::optional<std::string>& encoded) {
  Lines out;
  bool inSection = false, done = !encoded;
  int sectionsSeen = 0;
  std::optional<std::size_t> insertAt;
  for (const auto& line : lines) {
    if (const auto section = SectionOf(line)) {
      inSection = *section == kSection;
      sectionsSeen += inSection ? 1 : 0;
    } else if (inSection && KeyOf(line) == key) {
      if (!done) out.push_back(EntryLine(key, *encoded));
      done = true;
      continue;
    }
    out.push_back(line);
    if (inSection && sectionsSeen == 1 && !line.empty()) insertAt = out.size();
  }
  if (done) return out;
  if (!insertAt) {
    if (!out.empty() && !out.back().empty()) out.emplace_back();
    out.push_back("[" + std::string(kSection) + "]");
    insertAt = out.size();
  }
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(*insertAt), EntryLine(key, *encoded));
  return out;
}

// ---- File access.

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string ReadFileText(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text = ReadAll(fd);
  ::close(fd);
  return text;
}

bool NameLeadsTo(int fd, const std::string& path) {
  struct stat held {}, named {};
  if (fstat(fd, &held) != 0 || stat(path.c_str(), &named) != 0) return true;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// An exclusive lock on the profile for one read-modify-write, so that two
// processes never both rewrite from the same old text. Each rewrite puts a new
// file under the name, so a lock won on a file the name no longer leads to is
// given up and taken again on the current one.
class RewriteLock {
 public:
  explicit RewriteLock(const std::string& path) {
    while ((fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) >= 0) {
      if (!LockHeld() || NameLeadsTo(fd_, path)) return;
      ::close(fd_);
    }
  }
  ~RewriteLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  RewriteLock(const RewriteLock&) = delete;
  RewriteLock& operator=(const RewriteLock&) = delete;

  // The text of the locked file; empty when the file has gone.
  std::string text() const { return fd_ >= 0 ? ReadAll(fd_) : std::string(); }

 private:
  // False when the file system refuses locks; the rewrite then goes unlocked.
  bool LockHeld() const {
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) return false;
    }
    return true;
  }

  int fd_ = -1;
};

}  // namespace

bool Profile::open(const std::string& path) {
  close();
  // A new profile is the user's alone: it holds the password hash.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  path_ = path;
  // Writes cut short by a crash in an earlier run may have left temporaries.
  RemoveLeftOverTemporaries(path_);
  return true;
}

void Profile::close() {
  path_.clear();
  pending_.clear();
}

std::optional<std::string> Profile::lookup(const std::string& key) const {
  if (!isOpen()) return std::nullopt;
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
    if (it->first == key) return it->second ? std::optional(Unescape(*it->second)) : std::nullopt;
  }
  return FindValue(SplitLines(ReadFileText(path_)), key);
}

std::optional<std::string> Profile::readText(const std::string& key, const std::string& fallback,
                                             std::size_t size) const {
  if (!isOpen()) return std::nullopt;
  std::string value = lookup(key).value_or(fallback);
  value.resize(std::min(value.size(), size > 0 ? size - 1 : 0));
  return value;
}

std::optional<bool> Profile::readSwitch(const std::string& key) const {
  const auto value = lookup(key);
  if (!value) return std::nullopt;
  return !value->empty() && value->front() >= '1' && value->front() <= '9';
}

std::optional<std::string> Profile::readData(const std::string& key, std::size_t size) const {
  const auto value = lookup(key);
  if (!value) return std::nullopt;
  auto bytes = FromHex(*value);
  if (!bytes || bytes->size() != size) return std::nullopt;
  return bytes;
}

std::optional<std::int32_t> Profile::readNumber(const std::string& key) const {
  const auto value = lookup(key);
  if (!value) return std::nullopt;
  return ParseNumber(*value);
}

bool Profile::writeText(const std::string& key, std::string_view value) {
  return change(key, Escape(value, false));
}

bool Profile::writeSwitch(const std::string& key, bool on) {
  return writeText(key, on ? "1" : "0");
}

bool Profile::writeData(const std::string& key, std::string_view bytes) {
  return change(key, ToHex(bytes));
}

bool Profile::writeNumber(const std::string& key, std::int32_t value) {
  return change(key, FormatNumber(value));
}

bool Profile::remove(const std::string& key) {
  return change(key, std::nullopt);
}

bool Profile::change(const std::string& key, std::optional<std::string> encoded) {
  if (!isOpen()) return false;
  pending_.emplace_back(key, std::move(encoded));
  return batchDepth_ > 0 || flush();
}

bool Profile::flush() {
  if (pending_.empty()) return true;
  const RewriteLock lock(path_);
  Lines lines = SplitLines(lock.text());
  for (const auto& [key, encoded] : pending_) lines = SetValue(lines, key, encoded);
  pending_.clear();
  return WriteFileAtomic(path_, JoinLines(lines));
}

Profile::Batch::Batch(Profile& profile) : profile_(profile) {
  ++profile_.batchDepth_;
}

Profile::Batch::~Batch() {
  commit();
}

bool Profile::Batch::commit() {
  if (done_) return true;
  done_ = true;
  return --profile_.batchDepth_ > 0 || profile_.flush();
}

}  // namespace qx
