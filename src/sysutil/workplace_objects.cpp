/*
 * Creates desktop objects through CreateDesktopObject with a fixed setup placed ahead of the
 * caller's, giving each one an id of the form <QX_name>. Objects are deleted either by a typed id
 * after a Yes answer, or by the path held in the process-wide LastObject. Program and file objects
 * join the directory and the file name into their executable path or title.
 */
#include "sysutil/workplace_objects.h"

#include <algorithm>
#include <filesystem>

#include "frame/case_fold.h"
#include "frame/message_catalogue.h"

namespace qx {

namespace {

// Every object is made deletable, copyable and movable, and no template.
const ObjectSetup kCreationSetup{
    {"NODELETE", "NO"}, {"TEMPLATE", "NO"}, {"NOCOPY", "NO"}, {"NOMOVE", "NO"}};

// An empty directory leaves the bare name: ("", "a.exe") gives "a.exe", and ("/bin", "a.exe")
// gives "/bin/a.exe".
std::string Joined(const std::string& directory, const std::string& file) {
  return directory.empty() ? file : (std::filesystem::path(directory) / file).string();
}

// Destroys the object at `path`, saying so when it cannot.
void Destroy(Desktop& desktop, WindowId owner, const std::string& path) {
  std::string why;
  if (!DestroyDesktopObject(path, why))
    Tell(desktop, owner, msg::kObjectNotRemoved, why);
}

}  // namespace

LastObject& TheLastObject() {
  // A function-local static, built once on first use.
  static LastObject last;
  return last;
}

std::string ObjectId(const std::string& name) { return "<QX_" + name + ">"; }

std::optional<std::string> CreateObject(const std::string& className, const std::string& title,
                                        const std::string& location, const ObjectSetup& setup,
                                        std::string& why) {
  ObjectSetup all = kCreationSetup;
  // The caller's entries follow the fixed ones, so a key that repeats one of them comes later in
  // the list.
  all.insert(all.end(), setup.begin(), setup.end());
  return CreateDesktopObject(className, title, location.empty() ? kDesktopLocation : location,
                             all, why);
}

std::optional<std::string> CreateFolderObject(const std::string& title, std::string& why) {
  return CreateObject("WPFolder", title, kDesktopLocation, {{"OBJECTID", ObjectId(title)}}, why);
}

std::optional<std::string> CreateProgramObject(const std::string& file,
                                               const std::string& location,
                                               const std::string& directory, std::string& why) {
  ObjectSetup setup{{"OBJECTID", ObjectId(file)},
                    {"EXENAME", Joined(directory, file)},
                    {"PARAMETERS", "%*"}};
  // STARTUPDIR is added only when a directory is given.
  if (!directory.empty()) setup.emplace_back("STARTUPDIR", directory);
  return CreateObject("WPProgram", file, location, setup, why);
}

std::string FileObjectClass(const std::string& file) {
  // rfind takes the last dot, so "a.tar.bmp" is a WPBitmap, and a name with no dot has an empty
  // extension and becomes a WPDataFile.
  const auto dot = file.rfind('.');
  const std::string_view extension =
      dot == std::string::npos ? std::string_view() : std::string_view(file).substr(dot);
  return EqualNoCase(extension, ".ICO")   ? "WPIcon"
         : EqualNoCase(extension, ".BMP") ? "WPBitmap"
                                          : "WPDataFile";
}

std::optional<std::string> CreateFileObject(const std::string& file, const std::string& location,
                                            const std::string& directory, std::string& why) {
  const std::string title = Joined(directory, file);
  const std::string className = FileObjectClass(file);
  ObjectSetup setup{{"OBJECTID", ObjectId(file)}};
  // Only icon objects get ICONFILE, and it points at the same joined path as the title.
  if (className == "WPIcon") setup.emplace_back("ICONFILE", title);
  return CreateObject(className, title, location, setup, why);
}

std::vector<std::string> SortedClasses(std::vector<std::string> classes, bool descending) {
  std::sort(classes.begin(), classes.end());
  // Reversing the ascending sort gives descending order; the comparison is byte-wise, so "Zeta"
  // sorts before "alpha".
  if (descending) std::reverse(classes.begin(), classes.end());
  return classes;
}

void DeleteObjectById(Desktop& desktop, WindowId owner, const std::string& id) {
  // An empty id does nothing, not even a tone.
  if (id.empty()) return;
  const auto found = FindDesktopObject(id);
  if (!found) {
    Tell(desktop, owner, msg::kObjectNotFound, id);
    return;
  }
  // The lookup comes before the question, so a missing object is reported instead of asked about.
  if (Tell(desktop, owner, msg::kRemoveObject, id) == Answer::Yes)
    Destroy(desktop, owner, *found);
}

void DeleteLastObject(Desktop& desktop, WindowId owner) {
  // take clears the remembered path, so a second DelLast beeps even when the first destroy failed.
  if (const auto last = TheLastObject().take())
    Destroy(desktop, owner, *last);
  else
    Sound(desktop, Tone::Refused);
}

}  // namespace qx
