#pragma once
// Mass file management apart from its dialog: the collected files with their
// count and total size, and "Act", which applies one action to each of them
// in turn.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archiver/arc_type.h"
#include "filemgr/file_op_dialogs.h"
#include "launch/launch_flags.h"

namespace qx {

// The files "To be acted upon": full paths kept sorted, each counted once
// with the size it had when collected.
class CollectedFiles {
 public:
  explicit CollectedFiles(bool descending) : descending_(descending) {}

  // Collects `path`; false when it is collected already or its size cannot
  // be read (it has vanished).
  bool add(const std::string& path);
  // Takes `path` out; its size, read now, comes off the total when readable.
  void remove(const std::string& path);
  void clear();

  const std::vector<std::string>& paths() const { return paths_; }
  unsigned count() const { return static_cast<unsigned>(paths_.size()); }
  std::uint64_t totalSize() const { return totalSize_; }

 private:
  bool descending_;
  std::vector<std::string> paths_;
  std::uint64_t totalSize_ = 0;
};

// The full path of `name` in `directory` ("/" included).
std::string PathIn(const std::string& directory, const std::string& name);

// The radio buttons of the actions, in the dialog's order.
enum class MassAction { None, Copy, Delete, Move, Command, OneCommand, Exec, View, Edit, Print, Extract };

// The windows View and Edit open; each new one is owned as the dialog sees fit.
class MassWindows {
 public:
  virtual ~MassWindows() = default;
  virtual void view(const std::string& path) = 0;
  virtual void edit(const std::string& path) = 0;
};

struct MassRequest {
  MassAction action = MassAction::None;
  std::vector<std::string> paths;  // the collected files, in list order
  std::string directory;           // the directory shown: Copy and Move go there, commands run there
  bool confirm = false;            // ask before overwriting and deleting
  bool toTrash = false;            // Delete moves to the trash instead of deleting for good
  std::string command;             // Command and 1Command: the user's command text
  LaunchFlags commandFlags;        // how commands are started
  std::string extractDirectory;    // Extr: where archives are extracted
};

struct MassDoors {
  Desktop& desktop;
  FileOpDialogs& dialogs;    // the progress window of Copy, Move and Delete
  WindowFeatures& features;  // printing
  MassWindows& windows;
  const ArcTypeList& archivers;
};

// Longest command text "QX: Command to run" takes.
inline constexpr std::size_t kMassCommandMax = 9999;

// Walks the request's files with its action, asking and reporting for each
// as needed; Cancel in a question or in the progress window, or a quit
// request, ends the walk. 1Command runs once after the walk with every path.
void ActOnCollected(MassDoors& doors, WindowId owner, const MassRequest& request);

}  // namespace qx
