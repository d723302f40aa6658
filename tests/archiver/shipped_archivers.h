#pragma once
// The shipped ARCHIVER.BB2 in a test's sandbox, its entries by id, and test
// names made from those ids.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archiver/arc_listing.h"
#include "archiver/arc_type.h"
#include "archiver/archiver_file.h"
#include "platform/command_processor.h"
#include "platform/shell_command.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx::test {

// Copies the shipped ARCHIVER.BB2 into the sandbox, where LoadArchivers finds it.
inline void UseShippedArchivers(Sandbox& box) {
  std::filesystem::copy_file(ShippedArchiverFile(), box.dir.path() / "ARCHIVER.BB2");
  box.env.set("DPATH", box.dir.str());
}

// The entry named `id`; none when there is no such entry.
inline const ArcType* EntryById(const ArcTypeList& list, const std::string& id) {
  for (const ArcType& t : list.entries)
    if (t.id == id) return &t;
  return nullptr;
}

// A sandbox with the shipped entries loaded, the archive `archive` in it, and
// the entries' commands run on it as the contents window runs them.
class ShippedArchive {
 protected:
  ShippedArchive(const std::string& id, const std::string& archiveName) {
    UseShippedArchivers(box);
    std::filesystem::create_directories(box.dir.path() / "work");
    desktop.quitAfterPumps = 600;  // a command waiting on input fails the test in 30 s
    EXPECT_EQ(LoadArchivers(types, desktop), 0);
    type = EntryById(types, id);
    archive = (box.dir.path() / archiveName).string();
  }

  // Runs "command archive names..." in `dir`; the archiver's exit code.
  int run(const std::optional<std::string>& command, const std::vector<std::string>& names,
          const std::filesystem::path& dir) {
    EXPECT_TRUE(command && !command->empty());
    ShellCommand line = ShellCommand::FromUser(command.value_or("false")).addWord(archive);
    for (const std::string& name : names) line.addWord(name);
    std::filesystem::create_directories(dir);
    desktop.pumps = 0;
    const CommandRun r =
        RunCommandProcessor(line, (box.dir.path() / "out.txt").string(), desktop, dir.string());
    EXPECT_FALSE(r.quitRequested) << line.text();
    return r.exitCode;
  }

  std::optional<ArchiveListing> listArchive() {
    ListingContext context{types, desktop, noEditor};
    return ListArchive(context, archive, (box.dir.path() / "work").string());
  }

  Sandbox box;
  ScriptedDesktop desktop;
  ArchiverDetails noEditor;
  ArcTypeList types;
  const ArcType* type = nullptr;
  std::string archive;
};

// A parameterised test's name from its parameter's `id` ("TAR.GZ" gives "TAR_GZ").
struct IdAsTestName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    std::string name = info.param.id;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
  }
};

}  // namespace qx::test
