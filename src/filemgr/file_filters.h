#pragma once
// The master window's file filters: archives only, programs only, and the
// launcher's programs beside the archives.
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct Settings;
struct ArcTypeList;

struct FileFilters {
  bool ArcsOnly = false;
  bool ExesOnly = false;
  bool Launcher = false;
  // Archive extensions beyond the built-in ones (the loaded archivers'),
  // without the period.
  std::vector<std::string> archiveExtensions;
};

// The filters of the settings, with the extensions of `arcTypes`.
FileFilters FiltersFrom(const Settings& settings, const ArcTypeList& arcTypes);

// Whether the last extension of `name` is an archive's, case ignored.
bool HasArchiveExtension(std::string_view name, const FileFilters& filters);

// What the name alone decides: shown, hidden, or shown only when the file is
// a program (IsProgramFile), which needs a look at the file.
enum class FilterVerdict { Show, Hide, IfProgram };
FilterVerdict FilterByName(std::string_view name, const FileFilters& filters);

// A program: a ".sh" file, or a regular file (links followed) whose owner may
// execute it. `mode` is the file's st_mode.
bool IsProgramFile(std::string_view name, unsigned mode);

}  // namespace qx
