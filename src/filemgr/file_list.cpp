#include "filemgr/file_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "filemgr/list_order.h"
#include "frame/case_fold.h"
#include "frame/mask_match.h"

namespace qx {

namespace {

constexpr unsigned kCancelCheckEvery = 256;

bool IsSpecial(unsigned mode) {
  return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

// Reads the directory with its file descriptor open, stat-ing an entry only
// where its type, the information line or a filter needs it.
class FileLister {
 public:
  FileLister(const FileListOptions& options, const std::atomic<bool>* cancel)
      : options_(options), masks_(SplitMaskList(options.mask)), cancel_(cancel) {}

  std::optional<std::vector<FileItem>> run(const std::string& directory) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return std::nullopt;
    std::vector<FileItem> items;
    unsigned count = 0;
    bool cancelled = false;
    while (const dirent* entry = readdir(dir)) {
      if (++count % kCancelCheckEvery == 0 && cancel_ && cancel_->load()) {
        cancelled = true;
        break;
      }
      consider(dirfd(dir), entry, items);
    }
    closedir(dir);
    if (cancelled) return std::nullopt;
    std::sort(items.begin(), items.end(), [this](const FileItem& a, const FileItem& b) {
      return options_.Descending ? ListsBefore(b.text, a.text) : ListsBefore(a.text, b.text);
    });
    return items;
  }

 private:
  void consider(int dirFd, const dirent* entry, std::vector<FileItem>& items) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") return;
    if (name[0] == '.' && !options_.Hidden) return;
    if (entry->d_type == DT_DIR) return;
    if (!PassesFileMask(masks_, name)) return;
    const FilterVerdict verdict = FilterByName(name, options_.filters);
    if (verdict == FilterVerdict::Hide) return;

    const bool known = entry->d_type == DT_REG;
    struct stat st {};
    if (!known || verdict == FilterVerdict::IfProgram || options_.showInfo) {
      // A link tells of its target; a broken link of itself.
      if (fstatat(dirFd, name.c_str(), &st, 0) != 0 &&
          fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
      if (S_ISDIR(st.st_mode)) return;
      if (IsSpecial(st.st_mode) && !options_.System) return;
      if (verdict == FilterVerdict::IfProgram && !IsProgramFile(name, st.st_mode)) return;
    }
    FileItem item;
    item.nameLength = static_cast<std::uint32_t>(name.size());
    item.text = options_.showInfo ? InfoLine(name, static_cast<std::uintmax_t>(st.st_size),
                                             st.st_mtime)
                                  : name;
    items.push_back(std::move(item));
  }

  const FileListOptions& options_;
  const std::vector<std::string> masks_;
  const std::atomic<bool>* cancel_;
};

}  // namespace

namespace {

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

}  // namespace

std::string InfoLine(std::string_view name, std::uintmax_t size, std::time_t lastWrite) {
  const std::tm t = LocalTime(lastWrite);
  char tail[64];
  std::snprintf(tail, sizeof tail, "  > %-13ju %04u/%02u/%02u %02u:%02u:%02u", size,
                static_cast<unsigned>(t.tm_year + 1900), static_cast<unsigned>(t.tm_mon + 1),
                static_cast<unsigned>(t.tm_mday), static_cast<unsigned>(t.tm_hour),
                static_cast<unsigned>(t.tm_min), static_cast<unsigned>(t.tm_sec / 2 * 2));
  std::string line(name);
  if (line.size() < 12) line.resize(12, ' ');
  return line += tail;
}

bool PassesFileMask(const std::vector<std::string>& masks, const std::string& name) {
  if (masks.size() == 1) return fnmatch(masks.front().c_str(), name.c_str(), FNM_CASEFOLD) == 0;
  return MatchMaskList(masks, name);
}

std::optional<std::vector<FileItem>> ListFiles(const std::string& directory,
                                               const FileListOptions& options,
                                               const std::atomic<bool>* cancel) {
  return FileLister(options, cancel).run(directory);
}

std::optional<std::size_t> FirstItemStartingWith(const std::vector<FileItem>& items,
                                                 std::string_view prefix) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (StartsWithNoCase(items[i].text, prefix)) return i;
  return std::nullopt;
}

}  // namespace qx
