#pragma once
// Filling a file list: the files of a directory that pass a mask list and the
// filters, as names or as information lines, sorted.
#include <atomic>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filemgr/file_filters.h"

namespace qx {

struct FileListOptions {
  std::string mask;          // ";"-separated masks; empty means "*"
  bool Hidden = false;       // dot files too
  bool System = false;       // special files too: devices, pipes, sockets
  bool Descending = false;
  bool showInfo = false;     // information lines instead of names
  FileFilters filters;       // all off for the lists of dialogs
};

// One line of a file list. The name is kept beside the text, so a name that
// holds ">" or blanks reads back whole.
struct FileItem {
  std::string text;
  std::uint32_t nameLength = 0;  // the name is the text's first nameLength bytes

  std::string_view name() const { return std::string_view(text).substr(0, nameLength); }
};

// "%-12s  > %-13lu %04u/%02u/%02u %02u:%02u:%02u": the name, the size and the
// last write in local time, the seconds counted in steps of two.
std::string InfoLine(std::string_view name, std::uintmax_t size, std::time_t lastWrite);

// Whether `name` passes the mask list: one mask is matched as the system's
// search does (fnmatch, "*" crossing dots, case ignored); several decide by
// the first that matches, "/" marking an exclusion.
bool PassesFileMask(const std::vector<std::string>& masks, const std::string& name);

// The files of `directory` (not directories; links to files count as files),
// sorted. Nothing when the directory cannot be read or `cancel` was set.
std::optional<std::vector<FileItem>> ListFiles(const std::string& directory,
                                               const FileListOptions& options,
                                               const std::atomic<bool>* cancel = nullptr);

// The first item whose text begins with `prefix`, case ignored.
std::optional<std::size_t> FirstItemStartingWith(const std::vector<FileItem>& items,
                                                 std::string_view prefix);

}  // namespace qx
