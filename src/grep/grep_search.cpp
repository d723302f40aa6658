/*
 * Searches the files named by a request's masks and reports each step to a GrepSink. run splits
 * the masks and stores each mask's name part in the request. walk lists that mask's directory,
 * descends into subdirectories first, and hands matching regular files to searchFile, which reads
 * them through LinePieces and asks the matcher about every piece. Counts go into the caller's
 * GrepRequest, and one read buffer serves every file.
 */
#include "grep/grep_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "grep/grep_masks.h"
#include "grep/grep_matcher.h"
#include "grep/line_pieces.h"
#include "platform/file_descriptor.h"

namespace qx {

namespace {

// The line counter is shown every this many lines.
constexpr std::uint32_t kLineReport = 50;

// Adds a slash only when the directory lacks one: "/home" and "a" give "/home/a", "/" and "a" give
// "/a".
std::string JoinName(const std::string& directory, const char* name) {
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// Whether the entry is of `type` itself, links not followed.
bool EntryIs(int dirFd, const dirent& entry, mode_t type) {
  // A known d_type is turned into mode bits; otherwise fstatat without following links decides, so
  // a link is S_IFLNK and never counts as a directory or file, and a failed stat gives false.
  if (entry.d_type != DT_UNKNOWN) return static_cast<mode_t>(DTTOIF(entry.d_type)) == type;
  struct stat st {};
  return fstatat(dirFd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && (st.st_mode & S_IFMT) == type;
}

class Search {
 public:
  Search(GrepRequest& request, GrepSink& sink)
      : request_(request), sink_(sink),
        matcher_(request.pattern, request.absolute, request.caseSensitive) {}

  void run() {
    // A mask whose directory cannot be opened is skipped without any report to the sink.
    for (const std::string& mask : GrepMasks(request_.masks)) {
      if (stopped()) return;
      const MaskPlace place = PlaceOfMask(mask, request_.directory);
      request_.nameMask = place.name;
      const int fd = ::open(place.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0) walk(fd, place.directory);
    }
  }

 private:
  bool stopped() {
    // Latches the answer: once the sink asks to stop, it is not asked again and every loop above
    // unwinds.
    if (!stop_) stop_ = sink_.stopRequested();
    return stop_;
  }

  // Searches the directory open as `fd` (which it closes): the files of its
  // subdirectories first, when asked for, then its own. Hidden entries (names
  // starting with ".") are left out unless the name mask itself starts with ".";
  // links are never entered.
  void walk(int fd, const std::string& path) {
    // On success the DIR owns fd and closedir closes it; only a failed fdopendir leaves fd to
    // close here.
    DIR* dir = fdopendir(fd);
    if (!dir) {
      ::close(fd);
      return;
    }
    std::vector<std::string> subdirectories, files;
    while (const dirent* entry = readdir(dir)) {
      // Subdirectories starting with "." are never entered; FNM_PERIOD lets a leading dot in a
      // file name match only a literal dot in the mask. FNM_CASEFOLD ignores case in names,
      // whatever caseSensitive says.
      const bool hidden = entry->d_name[0] == '.';
      if (request_.subdirectories && !hidden && EntryIs(fd, *entry, S_IFDIR))
        subdirectories.emplace_back(entry->d_name);
      else if (fnmatch(request_.nameMask.c_str(), entry->d_name, FNM_CASEFOLD | FNM_PERIOD) == 0 &&
               EntryIs(fd, *entry, S_IFREG))
        files.emplace_back(entry->d_name);
    }
    for (const std::string& name : subdirectories) {
      if (stopped()) break;
      // O_NOFOLLOW makes opening a linked directory fail, so links are skipped here as well.
      const int sub = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) walk(sub, JoinName(path, name.c_str()));
    }
    for (const std::string& name : files) {
      if (stopped()) break;
      searchFile(fd, name, JoinName(path, name.c_str()));
    }
    closedir(dir);
  }

  void searchFile(int dirFd, const std::string& name, const std::string& path) {
    // Counted before opening, so files that cannot be opened are counted too.
    ++request_.filesSearched;
    sink_.fileStarted(request_.filesSearched, path);
    const UniqueFd file(
        openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
      sink_.cannotOpen(path);
      return;
    }
    LinePieces pieces(file.get(), buffer_);
    std::string_view line;
    std::uint32_t number = 0;
    bool found = false;
    while (!stopped() && pieces.next(line)) {
      // number counts pieces, so a line longer than LinePieces::kMaxPiece takes several numbers: a
      // 2500-byte line uses three.
      ++number;
      if (number % kLineReport == 0) sink_.lineReached(number);
      if (!matcher_.matches(line)) continue;
      while (line.size() > 1 && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
      // The files list entry and the header go out once per file, just before its first matching
      // line.
      if (!found) {
        found = true;
        sink_.fileFound(path);
        sink_.lineFound(FileHeader(path));
      }
      sink_.lineFound(MatchLine(number, line));
    }
    // Pieces read are added even when a stop cut the file short.
    request_.linesRead += number;
  }

  GrepRequest& request_;
  GrepSink& sink_;
  GrepMatcher matcher_;
  std::vector<char> buffer_ = LinePieces::makeBuffer();
  bool stop_ = false;
};

}  // namespace

std::string FileHeader(const std::string& path) { return "  **File: \"" + path + "\""; }

std::string MatchLine(std::uint32_t number, std::string_view line) {
  std::string text = std::to_string(number) + ": ";
  text += line;
  return text;
}

void RunGrep(GrepRequest& request, GrepSink& sink) { Search(request, sink).run(); }

}  // namespace qx
