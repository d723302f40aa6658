/*
 * Decides from a file's name, and where needed from its mode, whether the file list shows it under
 * the archives-only, programs-only and launcher settings. Archive extensions are the built-in list
 * plus those of the loaded archiver types, compared without case.
 */
#include "filemgr/file_filters.h"

#include <sys/stat.h>

#include <array>

#include "archiver/arc_type.h"
#include "frame/case_fold.h"
#include "frame/settings.h"

namespace qx {

namespace {

constexpr std::array<std::string_view, 25> kArchiveExtensions = {
    "ARC", "ZIP", "LZH", "PAK", "ARJ", "ZOO", "PKA", "SDN", "MO0", "DWC", "SZH", "7Z", "RAR",
    "TAR", "TGZ", "TBZ", "TXZ", "GZ",  "BZ2", "XZ",  "ZST", "LHA", "CAB", "JAR", "ISO"};

bool HasShellExtension(std::string_view name) {
  // The size must be over 3, so a name that is only ".sh" does not count.
  return name.size() > 3 && EqualNoCase(name.substr(name.size() - 3), ".sh");
}

}  // namespace

FileFilters FiltersFrom(const Settings& settings, const ArcTypeList& arcTypes) {
  FileFilters filters{settings.archivesOnly, settings.executablesOnly, settings.launcherMode, {}};
  for (const ArcType& type : arcTypes.entries)
    if (type.extension && !type.extension->empty())
      filters.archiveExtensions.push_back(*type.extension);
  return filters;
}

bool HasArchiveExtension(std::string_view name, const FileFilters& filters) {
  // Only the last extension is checked: "a.tar.gz" is tested as "gz".
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = name.substr(dot + 1);
  for (std::string_view known : kArchiveExtensions)
    if (EqualNoCase(extension, known)) return true;
  for (const std::string& known : filters.archiveExtensions)
    if (EqualNoCase(extension, known)) return true;
  return false;
}

FilterVerdict FilterByName(std::string_view name, const FileFilters& filters) {
  // ArcsOnly shows archives. Beside it, ExesOnly or Launcher leaves other names to the program
  // check, and ArcsOnly alone hides them. ExesOnly alone sends every name to the program check,
  // and with no filter every name is shown. A ".sh" name passes the program check by its name
  // alone.
  const auto program = HasShellExtension(name) ? FilterVerdict::Show : FilterVerdict::IfProgram;
  if (filters.ArcsOnly) {
    if (HasArchiveExtension(name, filters)) return FilterVerdict::Show;
    return filters.ExesOnly || filters.Launcher ? program : FilterVerdict::Hide;
  }
  return filters.ExesOnly ? program : FilterVerdict::Show;
}

bool IsProgramFile(std::string_view name, unsigned mode) {
  // Only the owner's execute bit is looked at, and only for a regular file, judged by the mode the
  // caller passes.
  return HasShellExtension(name) || (S_ISREG(mode) && (mode & S_IXUSR) != 0);
}

}  // namespace qx
