#pragma once
// Desktop objects made by QX: folders, program and file objects for the
// master window's files, objects of any class from the Objects dialog, and
// deleting them again.
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/desktop_entries.h"

namespace qx {

// The object created last through the Create Object dialog, for DelLast.
class LastObject {
 public:
  void remember(std::string path) { path_ = std::move(path); }
  std::optional<std::string> take() { return std::exchange(path_, std::nullopt); }

 private:
  std::optional<std::string> path_;
};

// The one process-wide LastObject.
LastObject& TheLastObject();

// The object id "<QX_name>".
std::string ObjectId(const std::string& name);

// Creates an object of `className` titled `title` in `location` (the desktop
// when empty) with the fixed creation setup and then `setup`. The path, or
// nothing (`why` says why).
std::optional<std::string> CreateObject(const std::string& className, const std::string& title,
                                        const std::string& location, const ObjectSetup& setup,
                                        std::string& why);

// A folder titled `title` on the desktop, with the id "<QX_title>".
std::optional<std::string> CreateFolderObject(const std::string& title, std::string& why);

// A program object for the program `file` in `directory` (may be empty),
// started there with the files handed to it; in `location` ("" = desktop).
std::optional<std::string> CreateProgramObject(const std::string& file,
                                               const std::string& location,
                                               const std::string& directory, std::string& why);

// A data-file object (icon, bitmap or other data file) for `file` in `directory`.
std::optional<std::string> CreateFileObject(const std::string& file, const std::string& location,
                                            const std::string& directory, std::string& why);

// The class of a file object: WPIcon for ".ICO", WPBitmap for ".BMP" (case
// ignored), WPDataFile otherwise.
std::string FileObjectClass(const std::string& file);

// The object classes as the Objects dialog lists them.
std::vector<std::string> SortedClasses(std::vector<std::string> classes, bool descending);

// DelObj with the id typed: asks before the object goes.
void DeleteObjectById(Desktop& desktop, WindowId owner, const std::string& id);

// DelLast: destroys the last-created object; with none, a beep.
void DeleteLastObject(Desktop& desktop, WindowId owner);

}  // namespace qx
