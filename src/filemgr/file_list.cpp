#include "filemgr/file_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "filemgr/list_order.h"
#include "frame/case_fold.h"
#include "frame/mask_match.h"
#include "frame/utf8_text.h"

namespace qx {

namespace {

constexpr unsigned kCancelCheckEvery = 256;

bool IsSpecial(unsigned mode) {
  return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

// What follows the name of a FIFO, a socket and a link that leads nowhere,
// as `ls -F` marks them; nothing for the rest.
const char* KindMark(unsigned mode) {
  if (S_ISFIFO(mode)) return "|";
  if (S_ISSOCK(mode)) return "=";
  if (S_ISLNK(mode)) return "@";
  return "";
}

// Eight bytes of `text` from `from`, A to Z folded as ListsBefore folds
// them, high byte first; missing bytes count as 0, below every character.
std::uint64_t FoldedKey(std::string_view text, std::size_t from) {
  std::uint64_t key = 0;
  for (std::size_t i = from; i < from + 8; ++i) {
    unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
    key = key << 8 | c;
  }
  return key;
}

// Local time, worked out once per quarter hour: zone offsets and their
// changes fall on quarter hours, so a quarter starts at a local quarter hour
// too and the clock runs evenly within it. Files of one directory are often
// written close together.
std::tm LocalTime(std::time_t when) {
  constexpr std::time_t kQuarter = 900;
  thread_local std::time_t cachedStart = -1;
  thread_local std::tm cached{};
  const std::time_t start = when - ((when % kQuarter) + kQuarter) % kQuarter;
  if (start != cachedStart) {
    localtime_r(&start, &cached);
    cachedStart = start;
  }
  std::tm t = cached;
  const auto into = static_cast<int>(when - start);
  t.tm_min += into / 60;
  t.tm_sec = into % 60;
  return t;
}

// Reads the directory with its file descriptor open, stat-ing an entry only
// where its type, the information line or a filter needs it.
class FileLister {
 public:
  FileLister(const FileListOptions& options, const std::atomic<bool>* cancel)
      : options_(options), masks_(SplitMaskList(options.mask)), cancel_(cancel) {}

  std::optional<DirectoryListing> run(const std::string& directory) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return std::nullopt;
    DirectoryListing listing;
    if (directory != "/") listing.subdirectories.emplace_back("..");
    unsigned count = 0;
    bool cancelled = false;
    while (const dirent* entry = readdir(dir)) {
      if (++count % kCancelCheckEvery == 0 && cancel_ && cancel_->load()) {
        cancelled = true;
        break;
      }
      consider(dirfd(dir), entry, listing);
    }
    closedir(dir);
    if (cancelled) return std::nullopt;
    SortListTexts(listing.subdirectories, options_.Descending);
    listing.files.sort(options_.Descending);
    return listing;
  }

 private:
  void consider(int dirFd, const dirent* entry, DirectoryListing& listing) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (!options_.Hidden || !name[1] || (name[1] == '.' && !name[2]))) return;
    if (entry->d_type == DT_DIR) {
      listing.subdirectories.emplace_back(name);
      return;
    }
    // A link, or an entry the file system does not type, may be a directory.
    const bool maybeDirectory = entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN;
    const FilterVerdict verdict = PassesFileMask(masks_, name)
                                      ? FilterByName(name, options_.filters)
                                      : FilterVerdict::Hide;
    if (verdict == FilterVerdict::Hide && !maybeDirectory) return;

    struct stat st {};
    if (entry->d_type != DT_REG || verdict == FilterVerdict::IfProgram || options_.showInfo) {
      // A link tells of its target; a broken link of itself.
      if (fstatat(dirFd, name, &st, 0) != 0 && fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
      if (S_ISDIR(st.st_mode)) {
        listing.subdirectories.emplace_back(name);
        return;
      }
      if (verdict == FilterVerdict::Hide) return;
      if (IsSpecial(st.st_mode) && !options_.System) return;
      if (verdict == FilterVerdict::IfProgram && !IsProgramFile(name, st.st_mode)) return;
    }
    const std::size_t length = std::strlen(name);
    line_.assign(name, length);
    line_ += KindMark(st.st_mode);
    // A link that leads nowhere has no size of its own to show.
    if (options_.showInfo)
      AppendInfo(line_, S_ISLNK(st.st_mode) ? 0 : static_cast<std::uintmax_t>(st.st_size),
                 st.st_mtime);
    listing.files.add(line_, length);
  }

  const FileListOptions& options_;
  const std::vector<std::string> masks_;
  const std::atomic<bool>* cancel_;
  std::string line_;
};

}  // namespace

void FileLines::add(std::string_view text, std::size_t nameLength) {
  Line line{{FoldedKey(text, 0), FoldedKey(text, 8)},
            static_cast<std::uint32_t>(bytes_.size()),
            static_cast<std::uint32_t>(text.size()),
            static_cast<std::uint32_t>(nameLength)};
  bytes_.append(text);
  lines_.push_back(line);
}

std::string_view FileLines::text(std::size_t i) const {
  return std::string_view(bytes_).substr(lines_[i].offset, lines_[i].length);
}

// The first key settles most comparisons: the lines are sorted by it alone,
// as pairs of key and index, and only runs that share it by their texts.
// Texts differ, so the descending order is the ascending one reversed.
void FileLines::sort(bool descending) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order(lines_.size());
  for (std::size_t i = 0; i < lines_.size(); ++i)
    order[i] = {lines_[i].key[0], static_cast<std::uint32_t>(i)};
  std::sort(order.begin(), order.end());
  const auto before = [this](const auto& a, const auto& b) {
    const Line& x = lines_[a.second];
    const Line& y = lines_[b.second];
    if (x.key[1] != y.key[1]) return x.key[1] < y.key[1];
    return ListsBefore(std::string_view(bytes_).substr(x.offset, x.length),
                       std::string_view(bytes_).substr(y.offset, y.length));
  };
  for (auto run = order.begin(); run != order.end();) {
    const auto end = std::find_if(run, order.end(),
                                  [run](const auto& entry) { return entry.first != run->first; });
    if (end - run > 1) std::sort(run, end, before);
    run = end;
  }
  if (descending) std::reverse(order.begin(), order.end());
  std::vector<Line> sorted;
  sorted.reserve(lines_.size());
  for (const auto& entry : order) sorted.push_back(lines_[entry.second]);
  lines_ = std::move(sorted);
}

std::optional<std::size_t> FileLines::firstStartingWith(std::string_view prefix) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (StartsWithNoCase(text(i), prefix)) return i;
  return std::nullopt;
}

std::optional<std::size_t> FileLines::longest() const {
  std::optional<std::size_t> found;
  std::size_t most = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (const std::size_t n = CountCharacters(text(i)); !found || n > most) {
      found = i;
      most = n;
    }
  return found;
}

FileLines FileLines::without(const std::vector<std::string>& names) const {
  const std::set<std::string_view> gone(names.begin(), names.end());
  FileLines kept;
  for (std::size_t i = 0; i < size(); ++i)
    if (!gone.count(name(i))) kept.add(text(i), lines_[i].nameLength);
  return kept;
}

void AppendInfo(std::string& line, std::uintmax_t size, std::time_t lastWrite) {
  const std::tm t = LocalTime(lastWrite);
  char tail[64];
  const int n = std::snprintf(tail, sizeof tail, "  > %-13ju %04u/%02u/%02u %02u:%02u:%02u", size,
                              static_cast<unsigned>(t.tm_year + 1900),
                              static_cast<unsigned>(t.tm_mon + 1),
                              static_cast<unsigned>(t.tm_mday), static_cast<unsigned>(t.tm_hour),
                              static_cast<unsigned>(t.tm_min),
                              static_cast<unsigned>(t.tm_sec / 2 * 2));
  // Padded by characters, not bytes, so that non-ASCII names keep the columns.
  const std::size_t shown = CountCharacters(line);
  if (shown < 12) line.append(12 - shown, ' ');
  line.append(tail, static_cast<std::size_t>(std::max(n, 0)));
}

bool PassesFileMask(const std::vector<std::string>& masks, const char* name) {
  if (masks.size() == 1 && masks.front() == "*") return true;
  if (masks.size() == 1) return fnmatch(masks.front().c_str(), name, FNM_CASEFOLD) == 0;
  return MatchMaskList(masks, name);
}

FileListOptions ListOptionsFrom(const Settings& settings, std::string mask) {
  FileListOptions options;
  options.mask = std::move(mask);
  options.Hidden = settings.showHidden;
  options.System = settings.showSystem;
  options.Descending = settings.descendingSort;
  options.showInfo = settings.showFileInfo;
  return options;
}

std::optional<DirectoryListing> ListDirectory(const std::string& directory,
                                              const FileListOptions& options,
                                              const std::atomic<bool>* cancel) {
  return FileLister(options, cancel).run(directory);
}

}  // namespace qx
