#pragma once
// Desktop objects as freedesktop desktop entries. An object with the id
// "<QX_name>" is the file "QX_name.desktop" (a program is Type=Application, a
// data file Type=Link), a folder the directory "QX_name" with a ".directory"
// file naming its title; "<WP_DESKTOP>" is the XDG desktop directory.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qx {

inline constexpr const char* kDesktopLocation = "<WP_DESKTOP>";

// The setup of an object as KEY=VALUE pairs in order (a later pair wins).
using ObjectSetup = std::vector<std::pair<std::string, std::string>>;

// "KEY=VALUE;KEY=VALUE" as typed by the user; empty items are skipped.
ObjectSetup ParseObjectSetup(const std::string& text);

// $XDG_DESKTOP_DIR from the user's user-dirs.dirs, else ~/Desktop.
std::string DesktopDirectory();

// The file or directory of the object `id` ("<QX_name>" or "QX_name") inside
// the desktop directory; nothing when there is none.
std::optional<std::string> FindDesktopObject(const std::string& id);

// Creates an object of class `className` (WPFolder, WPProgram, WPDataFile,
// WPIcon, WPBitmap) titled `title` in `location` ("<WP_DESKTOP>", a folder's
// id or a directory) from `setup`: OBJECTID names it, EXENAME, PARAMETERS
// ("%*" is the files handed to it), STARTUPDIR and ICONFILE give its Exec,
// Path and Icon. Fails when the object exists. Returns its path; nothing
// with `why` on failure.
std::optional<std::string> CreateDesktopObject(const std::string& className,
                                               const std::string& title,
                                               const std::string& location,
                                               const ObjectSetup& setup, std::string& why);

// Removes the object at `path` (a folder with what it holds), links not
// followed; false with `why` when it could not.
bool DestroyDesktopObject(const std::string& path, std::string& why);

}  // namespace qx
