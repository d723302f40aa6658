#pragma once
// Filling the directory and file lists of a directory in one reading: its
// subdirectories, and its files that pass a mask list and the filters, as
// names or as information lines, each list sorted.
#include <atomic>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filemgr/file_filters.h"
#include "frame/settings.h"

namespace qx {

struct FileListOptions {
  std::string mask;          // ";"-separated masks; empty means "*"
  bool Hidden = false;       // dot files too
  bool System = false;       // special files too: devices, pipes, sockets
  bool Descending = false;
  bool showInfo = false;     // information lines instead of names
  bool classicInfo = false;  // information lines of fixed widths instead of columns
  bool sizeUnits = false;    // sizes in B, KiB, MiB... instead of bytes with separators
  FileFilters filters;       // all off for the lists of dialogs
};

// The lines of a file list, their bytes kept in one buffer. Each keeps its
// name beside its text, so a name that holds ">" or blanks reads back whole.
class FileLines {
 public:
  // Adds a line whose name is its first `nameLength` bytes.
  void add(std::string_view text, std::size_t nameLength);
  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  std::string_view text(std::size_t i) const;
  std::string_view name(std::size_t i) const { return text(i).substr(0, lines_[i].nameLength); }

  // Sorts by text in the order of the master window's lists.
  void sort(bool descending);
  // The first line whose text begins with `prefix`, case ignored.
  std::optional<std::size_t> firstStartingWith(std::string_view prefix) const;
  // The line with the most characters, the first of equals; none when empty.
  std::optional<std::size_t> longest() const;
  // The lines but those named in `names`, in their order.
  FileLines without(const std::vector<std::string>& names) const;

 private:
  struct Line {
    std::uint64_t key[2];  // the first 16 bytes, case folded, for a quick order
    std::uint32_t offset, length, nameLength;
  };
  std::string bytes_;
  std::vector<Line> lines_;
};

// Appends to `line` "  > %-13lu %04u/%02u/%02u %02u:%02u:%02u" after the
// name padded to 12 characters: the size and the last write in local time.
// The classic information line, of fixed widths.
void AppendInfo(std::string& line, std::uintmax_t size, std::time_t lastWrite);

// A size as the information columns show it: bytes with thousands separators
// ("1,234,567"), or with `units` in B, KiB, MiB, GiB or TiB ("1.2 MiB").
std::string SizeText(std::uintmax_t size, bool units);

// A file's information in columns: the name, the mark shown after it (see
// DirectoryListing::files), the size and the last write.
struct FileInfo {
  std::string name;
  const char* mark = "";
  std::uintmax_t size = 0;
  std::time_t lastWrite = 0;
};

// The information lines of `files`, in columns: the name padded to the
// longest name, the size right-aligned to the widest size, and the last write
// in local time ("2024-03-07 09:05:59"), two blanks apart. The header row,
// in the same columns, is put into `header`.
FileLines InfoColumns(const std::vector<FileInfo>& files, bool sizeUnits, std::string& header);

// Whether `name` passes the mask list: one mask is matched as the system's
// search does (fnmatch, "*" crossing dots, case ignored); several decide by
// the first that matches, "/" marking an exclusion.
bool PassesFileMask(const std::vector<std::string>& masks, const char* name);

struct DirectoryListing {
  // ".." everywhere but at the root, and first in either order; "." never;
  // links to directories count.
  std::vector<std::string> subdirectories;
  // Everything else; links to files count as files. A FIFO's name is
  // followed by "|", a socket's by "=" and that of a link leading nowhere by
  // "@" (its information line shows no size), as `ls -F` marks them.
  FileLines files;
  // The header row of the information columns; empty for names alone and
  // for the classic information lines.
  std::string infoHeader;
};

// The list options of `mask` under the user's settings, without filters.
FileListOptions ListOptionsFrom(const Settings& settings, std::string mask);

// The subdirectories and files of `directory`; dot names only with Hidden.
// Nothing when the directory cannot be read or `cancel` was set.
std::optional<DirectoryListing> ListDirectory(const std::string& directory,
                                              const FileListOptions& options,
                                              const std::atomic<bool>* cancel = nullptr);

}  // namespace qx
