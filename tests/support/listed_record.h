#pragma once
// A contents window's record without the window: an archive in a sandbox,
// listed with the shipped ARCHIVER.BB2, for tests of the contents commands.
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "archiver/arc_listing.h"
#include "archiver/archiver_file.h"
#include "contents/contents_record.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx::test {

class ListedRecord {
 protected:
  ListedRecord() {
    std::filesystem::copy_file(ShippedArchiverFile(), box.dir.path() / "ARCHIVER.BB2");
    box.env.set("DPATH", box.dir.str());
    desktop.quitAfterPumps = 600;  // a wait for input fails the test in 30 s
    EXPECT_EQ(LoadArchivers(types, desktop), 0);
    std::filesystem::create_directories(box.dir.path() / "work/Z$.1");
    std::filesystem::create_directories(box.dir.path() / "out");
    record.windowDir = (box.dir.path() / "work/Z$.1").string();
    record.extractDir = (box.dir.path() / "out").string();
  }

  // Lists `archive` (in the sandbox) into the record; false when it yields nothing.
  bool list(const std::string& archive) {
    record.archivePath = (box.dir.path() / archive).string();
    ListingContext context{types, desktop, noEditor};
    auto listing = ListArchive(context, record.archivePath, (box.dir.path() / "work").string());
    if (!listing) return false;
    record.entries = std::move(listing->entries);
    record.arcType = *listing->type;
    return true;
  }

  Sandbox box;
  ScriptedDesktop desktop;
  ArchiverDetails noEditor;
  ArcTypeList types;
  ContentsRecord record;
};

}  // namespace qx::test
