#pragma once
// Build Archive's Build: the archive's name, the archiver for it (by the
// name's extension or Select Archiver), the command line with every queued
// file, and the messages that keep the dialog open instead.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archiver/arc_type.h"
#include "contents/archiver_chooser.h"
#include "contents/archiver_job.h"
#include "contents/build_queue.h"
#include "frame/settings.h"
#include "launch/launch_windows.h"
#include "platform/desktop.h"
#include "platform/shell_command.h"

namespace qx {

// What Build reads of the dialog.
struct BuildInputs {
  std::string directory;                    // the dialog's current directory
  std::string archiveField;                 // the "Archive:" field
  std::optional<std::string> proposedName;  // the name the dialog was opened with
  bool move = false;                        // "Move to archive"
  bool editCmd = false;                     // "Edit Cmd"
  bool includeDirectories = false;          // "Include Directories"
};

// One run of the archiver: the directory it runs in and the names, relative
// to it, that it stores.
struct StoreGroup {
  std::string directory;
  std::vector<std::string> names;
};

// How the queued files (full paths, in list order) are stored: each by its
// name relative to the directory it was queued from, a directory with the
// tree below it; with Include Directories, each by its path below the
// directory that holds them all. One group per directory the archiver runs
// in, in the order of the list. "./" keeps a name that starts with "-" from
// reading as an option, and one with "@" from naming an archive to copy from.
std::vector<StoreGroup> StoreGroups(const std::vector<std::string>& files,
                                    bool includeDirectories);

// The command Build starts and what a Cancel of it must know.
struct BuildPlan {
  ShellCommand command;
  std::string directory;                 // where it runs
  std::string archive;                   // the name as given, made absolute
  std::vector<std::string> files;        // the queued files, in list order
  std::optional<std::string> extension;  // the archiver's, which it may add
  bool move = false;                     // the move command is used
};

// The first archiver, in list order, whose extension equals (case ignored)
// the text after the last "." of `name`'s file name; none without a ".".
const ArcType* ArchiverForName(const ArcTypeList& list, std::string_view name);

// Build. Nothing, after its message, when the dialog is to stay open:
// nothing queued, two files that would be stored under the same name, no
// name, no archiver, the archiver cannot create archives,
// Cancel of the move question or of Edit Cmd, an emptied command, a command
// line too long to start.
std::optional<BuildPlan> PrepareBuild(Desktop& desktop, ArchiverChooser& chooser,
                                      LaunchWindows& launch, WindowId owner,
                                      const ArcTypeList& list, const BuildQueue& queue,
                                      const BuildInputs& inputs);

// Build with the archiver `type` (qx --add, into an archive that is there or
// one its name gives the archiver of; files dropped on a contents window):
// the same checks and command line.
std::optional<BuildPlan> PrepareBuildWith(Desktop& desktop, LaunchWindows& launch,
                                          WindowId owner, const ArcType& type,
                                          const BuildQueue& queue, const BuildInputs& inputs);

// Starts the plan's command (its error output joined to its output, for the
// progress). A Cancel removes the archive, also under the name with the
// archiver's extension added, unless it was there before the build; after a
// move has begun removing the queued files, it stays. None, with `error`
// set, when nothing started.
std::unique_ptr<ArchiverJob> StartBuild(const BuildPlan& plan, int& error);

// The mask field's "Add>": an empty mask does nothing, one saved already
// (case ignored) sounds the refusal tone, else it takes the first empty slot
// (nothing happens when all are taken). True when a slot was filled.
bool SaveBuildMask(Desktop& desktop, Settings& settings, const std::string& mask);

}  // namespace qx
