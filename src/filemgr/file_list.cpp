#include "filemgr/file_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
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
    std::vector<std::string>& subdirectories = listing.subdirectories;
    SortListTexts(subdirectories.begin() + (directory != "/" ? 1 : 0), subdirectories.end(),
                  options_.Descending);
    if (options_.showInfo && !options_.classicInfo)
      listing.files = InfoColumns(infos_, options_.sizeUnits, listing.infoHeader);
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
    const char* mark = KindMark(st.st_mode);
    // A link that leads nowhere has no size of its own to show.
    const auto size = S_ISLNK(st.st_mode) ? 0 : static_cast<std::uintmax_t>(st.st_size);
    if (!options_.showInfo) {
      line_.assign(name, length);
      return listing.files.add(line_ += mark, length);
    }
    // Columns are sized once every name is known.
    if (!options_.classicInfo) return infos_.push_back({name, mark, size, st.st_mtime});
    line_.assign(name, length);
    line_ += mark;
    AppendInfo(line_, size, st.st_mtime);
    listing.files.add(line_, length);
  }

  const FileListOptions& options_;
  const std::vector<std::string> masks_;
  const std::atomic<bool>* cancel_;
  std::string line_;
  std::vector<FileInfo> infos_;
};

// The thousands separator of the user's locale; "," where it has none.
std::string ThousandsSeparator() {
  const char* separator = localeconv()->thousands_sep;
  return separator && *separator ? separator : ",";
}

std::string LocalTimeText(std::time_t when, const char* format) {
  const std::tm t = LocalTime(when);
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<unsigned>(t.tm_year + 1900),
                static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday),
                static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min),
                static_cast<unsigned>(t.tm_sec));
  return text;
}

// `text` and blanks up to `width` characters, before (right-aligned) or after it.
void AppendPadded(std::string& line, std::string_view text, std::size_t width, bool right) {
  const std::size_t shown = CountCharacters(text);
  const std::size_t pad = shown < width ? width - shown : 0;
  if (right) line.append(pad, ' ');
  line.append(text);
  if (!right) line.append(pad, ' ');
}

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

// The seconds are the file's own: a two-second count belongs to file systems
// that store no more.
void AppendInfo(std::string& line, std::uintmax_t size, std::time_t lastWrite) {
  char tail[32];
  std::snprintf(tail, sizeof tail, "  > %-13ju ", size);
  // Padded by characters, not bytes, so that non-ASCII names keep the columns.
  const std::size_t shown = CountCharacters(line);
  if (shown < 12) line.append(12 - shown, ' ');
  line.append(tail).append(LocalTimeText(lastWrite, "%04u/%02u/%02u %02u:%02u:%02u"));
}

std::string SizeText(std::uintmax_t size, bool units) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  if (units && size >= 1024) {
    double value = static_cast<double>(size) / 1024;
    std::size_t unit = 0;
    for (; value >= 1024 && unit + 1 < std::size(kUnits); ++unit) value /= 1024;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
    return text;
  }
  std::string digits = std::to_string(size);
  if (units) return digits + " B";
  const std::string separator = ThousandsSeparator();
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, separator);
  return digits;
}

FileLines InfoColumns(const std::vector<FileInfo>& files, bool sizeUnits, std::string& header) {
  static constexpr std::string_view kName = "Name", kSize = "Size", kModified = "Modified";
  std::vector<std::string> sizes;
  sizes.reserve(files.size());
  std::size_t nameWidth = kName.size(), sizeWidth = kSize.size();
  for (const FileInfo& file : files) {
    nameWidth = std::max(nameWidth, CountCharacters(file.name) + std::strlen(file.mark));
    sizes.push_back(SizeText(file.size, sizeUnits));
    sizeWidth = std::max(sizeWidth, CountCharacters(sizes.back()));
  }
  header.clear();
  AppendPadded(header, kName, nameWidth, false);
  header += "  ";
  AppendPadded(header, kSize, sizeWidth, true);
  header.append("  ").append(kModified);
  FileLines lines;
  std::string line;
  for (std::size_t i = 0; i < files.size(); ++i) {
    line.clear();
    AppendPadded(line, files[i].name + files[i].mark, nameWidth, false);
    line += "  ";
    AppendPadded(line, sizes[i], sizeWidth, true);
    line.append("  ").append(LocalTimeText(files[i].lastWrite, "%04u-%02u-%02u %02u:%02u:%02u"));
    lines.add(line, files[i].name.size());
  }
  return lines;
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
  options.classicInfo = settings.classicInfoLines;
  options.sizeUnits = settings.sizeUnits;
  return options;
}

std::optional<DirectoryListing> ListDirectory(const std::string& directory,
                                              const FileListOptions& options,
                                              const std::atomic<bool>* cancel) {
  return FileLister(options, cancel).run(directory);
}

}  // namespace qx
