#pragma once
// The keyed text store behind QX.INI: an INI file whose section [QX] holds
// key=value lines. Keys stand as they are and numbers in decimal, so a person
// can read the file; only bytes that would break a line or the key are
// escaped, and raw data is kept as lowercase hex. Every write re-reads the file and replaces it
// atomically, so keys another process wrote meanwhile are kept, as are other
// sections, comments and keys this program does not know.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qx {

class Profile {
 public:
  Profile() = default;
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  // Opens the file, creating it empty when absent. When it cannot be opened
  // the profile stays closed: reads yield nothing and writes are skipped.
  bool open(const std::string& path);
  void close();
  bool isOpen() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

  // The value of `key` cut to `size` - 1 bytes (`size` counts a terminating
  // NUL, as the settings' text buffers do); `fallback`, cut alike, when the
  // key is absent; nothing when the profile is closed.
  std::optional<std::string> readText(const std::string& key, const std::string& fallback,
                                      std::size_t size) const;
  // On when the first character of the value is a non-zero digit, off for any
  // other value; nothing when the key is absent or the profile closed.
  std::optional<bool> readSwitch(const std::string& key) const;
  // Raw bytes stored under `key`; nothing unless exactly `size` bytes are held.
  std::optional<std::string> readData(const std::string& key, std::size_t size) const;
  // A number in decimal; the eight hex digits of a 4-byte little-endian
  // number, as older profiles hold it, are read too.
  std::optional<std::int32_t> readNumber(const std::string& key) const;

  // Writes report whether the change reached the file (inside a batch: whether
  // it was queued). A closed profile skips them and reports false.
  bool writeText(const std::string& key, std::string_view value);
  bool writeSwitch(const std::string& key, bool on);
  bool writeData(const std::string& key, std::string_view bytes);
  bool writeNumber(const std::string& key, std::int32_t value);
  bool remove(const std::string& key);

  // Gathers every write made during its lifetime into one rewrite of the file
  // at commit() or destruction; reads meanwhile see the batch's own changes.
  class Batch {
   public:
    explicit Batch(Profile& profile);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    bool commit();

   private:
    Profile& profile_;
    bool done_ = false;
  };

 private:
  using Change = std::pair<std::string, std::optional<std::string>>;

  std::optional<std::string> lookup(const std::string& key) const;
  bool change(const std::string& key, std::optional<std::string> encoded);
  bool flush();

  std::string path_;
  int batchDepth_ = 0;
  std::vector<Change> pending_;
};

}  // namespace qx
