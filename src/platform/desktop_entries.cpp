/*
 * Creates and removes desktop objects as desktop entries in the user's desktop directory: folders
 * become directories with a .directory file, programs executable Application entries, and data
 * files, icons and bitmaps Link entries to a file URL. A setup string of "KEY=value" items
 * separated by ";" supplies OBJECTID, EXENAME, PARAMETERS, STARTUPDIR and ICONFILE. Each object is
 * named by its id without angle brackets, and FindDesktopObject finds it again by that name in the
 * desktop directory tree.
 */
#include "platform/desktop_entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/write_all.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

// Characters that force an Exec argument into double quotes.
constexpr std::string_view kExecReserved = " \t\n\"'\\><~|&;$*?#()`";

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  // With HOME unset, paths built from it start at the root, as "/.config".
  return home ? home : "";
}

// The value of KEY in `setup`, the last one given; empty when none.
std::string SetupValue(const ObjectSetup& setup, std::string_view key) {
  std::string value;
  // Later duplicates win: "A=1;A=2" gives "2".
  for (const auto& [k, v] : setup)
    if (k == key) value = v;
  return value;
}

// "<QX_name>" or "QX_name" as a file name; empty when it cannot be one.
std::string IdName(std::string id) {
  // "<QX_Tools>" becomes "QX_Tools"; "<>" becomes empty and is refused below.
  if (id.size() >= 2 && id.front() == '<' && id.back() == '>') id = id.substr(1, id.size() - 2);
  // Refusing "/", "." and ".." keeps the name a single entry inside the target directory.
  if (id.empty() || id == "." || id == ".." || id.find('/') != std::string::npos) return {};
  return id;
}

// A value of a desktop entry: backslashes and line breaks escaped.
std::string EntryValue(std::string_view text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += ch;
    }
  }
  return out;
}

// One argument of Exec: '%' doubled, quoted when it holds a reserved character.
std::string ExecArgument(std::string_view word) {
  std::string plain;
  // Percent signs are doubled before any quoting: "50%off" becomes "50%%off".
  for (char ch : word) plain += ch == '%' ? std::string("%%") : std::string(1, ch);
  // An empty word is quoted as well, giving "" so it still counts as an argument.
  if (plain.find_first_of(kExecReserved) == std::string::npos && !plain.empty()) return plain;
  std::string quoted = "\"";
  for (char ch : plain) {
    // Inside the quotes ", `, $ and backslash get a backslash before them.
    if (ch == '"' || ch == '`' || ch == '$' || ch == '\\') quoted += '\\';
    quoted += ch;
  }
  return quoted + '"';
}

// The program's arguments: "%*" (the files handed to it) becomes "%F".
std::string ExecParameters(std::string text) {
  // Stepping by 2 skips the inserted "%F", which is as long as "%*".
  for (std::size_t at = 0; (at = text.find("%*", at)) != std::string::npos; at += 2)
    text.replace(at, 2, "%F");
  return text;
}

std::string FileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char ch : path) {
    if (std::isalnum(ch) || std::strchr("-._~/", ch)) {
      url += static_cast<char>(ch);
    } else {
      url += '%';
      url += kHex[ch >> 4];
      url += kHex[ch & 15];
    }
  }
  return url;
}

bool WriteNewFile(const std::string& path, const std::string& content, mode_t mode,
                  std::string& why) {
  // O_EXCL refuses an existing file and O_NOFOLLOW a symlink, so nothing already there is
  // overwritten.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) {
    why = "\"" + path + "\": " + std::strerror(errno);
    return false;
  }
  const bool written = WriteAll(fd, content);
  // A failed write or close removes the partly written file, so a new try can create it again.
  if (close(fd) != 0 || !written) {
    why = "\"" + path + "\": " + std::strerror(errno);
    unlink(path.c_str());
    return false;
  }
  return true;
}

// The directory new objects go to; empty with `why` when there is none.
std::string LocationDirectory(const std::string& location, std::string& why) {
  // An empty location and kDesktopLocation both mean the desktop directory, created when missing;
  // a failure to create it shows only in the is_directory check.
  if (location.empty() || location == kDesktopLocation) {
    const std::string desktop = DesktopDirectory();
    std::error_code ec;
    fs::create_directories(desktop, ec);
    if (!fs::is_directory(desktop)) why = "There is no desktop directory \"" + desktop + "\".";
    return fs::is_directory(desktop) ? desktop : std::string();
  }
  // A location in angle brackets is an object id that must be a directory; one starting with "/"
  // is an absolute directory; any other is refused.
  if (location.front() == '<') {
    if (auto found = FindDesktopObject(location); found && fs::is_directory(*found))
      return *found;
  } else if (location.front() == '/' && fs::is_directory(location)) {
    return location;
  }
  why = "There is no folder \"" + location + "\".";
  return {};
}

std::string ProgramEntry(const std::string& name, const ObjectSetup& setup, std::string& why) {
  const std::string exe = SetupValue(setup, "EXENAME");
  if (exe.empty()) {
    why = "A program object needs EXENAME= in its setup.";
    return {};
  }
  // EXENAME becomes one quoted-as-needed argument, while PARAMETERS is appended as given apart
  // from "%*".
  std::string exec = ExecArgument(exe);
  if (const std::string parameters = SetupValue(setup, "PARAMETERS"); !parameters.empty())
    exec += ' ' + ExecParameters(parameters);
  // Exec passes through both escapes: the Exec quoting first, then the backslash doubling of
  // EntryValue.
  std::string entry = "[Desktop Entry]\nType=Application\nName=" + EntryValue(name) +
                      "\nExec=" + EntryValue(exec) + '\n';
  if (const std::string dir = SetupValue(setup, "STARTUPDIR"); !dir.empty())
    entry += "Path=" + EntryValue(dir) + '\n';
  return entry;
}

std::string LinkEntry(const std::string& name, const std::string& target) {
  return "[Desktop Entry]\nType=Link\nName=" + EntryValue(name) + "\nURL=" +
         EntryValue(FileUrl(target)) + '\n';
}

}  // namespace

ObjectSetup ParseObjectSetup(const std::string& text) {
  ObjectSetup setup;
  std::size_t start = 0;
  // Running while start equals size reads a trailing empty item: "A=1;" loops twice. Items without
  // "=" or with an empty key, as "flag" or "=x", are dropped.
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    if (const std::size_t eq = item.find('='); eq != std::string::npos && eq > 0)
      setup.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    start = end + 1;
  }
  return setup;
}

std::string DesktopDirectory() {
  const std::string home = HomeDirectory();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME counts only when absolute; otherwise $HOME/.config is read.
  const std::string dirs =
      (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  std::ifstream in(dirs);
  const std::string key = "XDG_DESKTOP_DIR=";
  for (std::string line; std::getline(in, line);) {
    // Only lines that begin with the key are looked at.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // A leading $HOME is replaced: "$HOME/Desk" becomes the home directory plus "/Desk".
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    // A value that is still not absolute is passed over, and a later line may still give one; with
    // none, $HOME/Desktop is used.
    if (!value.empty() && value.front() == '/') return value;
  }
  return home + "/Desktop";
}

std::optional<std::string> FindDesktopObject(const std::string& id) {
  const std::string name = IdName(id);
  const std::string desktop = DesktopDirectory();
  // An id that cannot be a name, or a missing desktop directory, finds nothing.
  if (name.empty() || !fs::is_directory(desktop)) return std::nullopt;
  std::error_code ec;
  // Unreadable directories are skipped, an iteration error ends the search quietly, and the walk
  // goes down into subdirectories.
  for (fs::recursive_directory_iterator it(desktop, fs::directory_options::skip_permission_denied,
                                           ec),
       end;
       !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // A folder object is a directory with its .directory file; the user's
    // other directories are no objects and never removed as one.
    const bool folder = it->is_directory() && !it->is_symlink() &&
                        fs::is_regular_file(it->path() / ".directory");
    // The first match in walk order is taken: a folder by its bare name, any other object by its
    // name plus ".desktop".
    if ((folder && file == name) || (!folder && file == name + ".desktop"))
      return it->path().string();
  }
  return std::nullopt;
}

std::optional<std::string> CreateDesktopObject(const std::string& className,
                                               const std::string& title,
                                               const std::string& location,
                                               const ObjectSetup& setup, std::string& why) {
  const std::string id = SetupValue(setup, "OBJECTID");
  // OBJECTID, when given, names the file ahead of the title; the title, or else that name, is what
  // the entry shows.
  const std::string name = IdName(id.empty() ? title : id);
  if (name.empty()) {
    why = "The object has no usable OBJECTID or title.";
    return std::nullopt;
  }
  const std::string directory = LocationDirectory(location, why);
  if (directory.empty()) return std::nullopt;
  const std::string shown = title.empty() ? name : title;
  const std::string path = directory + '/' + name;
  if (className == "WPFolder") {
    // mkdir fails on an existing path, so an existing directory is never taken over as the folder.
    if (mkdir(path.c_str(), 0755) != 0) {
      why = "\"" + path + "\": " + std::strerror(errno);
      return std::nullopt;
    }
    if (!WriteNewFile(path + "/.directory",
                      "[Desktop Entry]\nType=Directory\nName=" + EntryValue(shown) + '\n', 0644,
                      why)) {
      // The directory is empty again here, since a failed write unlinks the .directory file, so
      // rmdir can remove it.
      rmdir(path.c_str());
      return std::nullopt;
    }
    return path;
  }
  std::string entry;
  mode_t mode = 0644;
  if (className == "WPProgram") {
    entry = ProgramEntry(shown, setup, why);
    mode = 0755;  // desktops start only entries marked executable
  } else if (className == "WPDataFile" || className == "WPIcon" || className == "WPBitmap") {
    // The link points at the title when it is an absolute path, else at a file named after the
    // shown name in the target directory.
    entry = LinkEntry(shown, title.starts_with('/') ? title : directory + '/' + shown);
  } else {
    why = "Objects of the class \"" + className + "\" cannot be made here.";
  }
  // An empty entry comes from ProgramEntry or the class check, and both have set why.
  if (entry.empty()) return std::nullopt;
  if (const std::string icon = SetupValue(setup, "ICONFILE"); !icon.empty())
    entry += "Icon=" + EntryValue(icon) + '\n';
  // The .desktop file is created exclusively, so an existing object of the same name fails here.
  if (!WriteNewFile(path + ".desktop", entry, mode, why)) return std::nullopt;
  return path + ".desktop";
}

bool DestroyDesktopObject(const std::string& path, std::string& why) {
  std::error_code ec;
  // With the error_code overload, failures land in ec instead of throwing; a path that is already
  // gone counts as removed.
  fs::remove_all(path, ec);
  if (ec) why = "\"" + path + "\": " + ec.message();
  return !ec;
}

}  // namespace qx
