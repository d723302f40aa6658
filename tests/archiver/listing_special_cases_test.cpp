// Listings the shipped entries once got wrong: 7z archives without times or
// with an encrypted list, and archivers that are not installed.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "archiver/arc_listing.h"
#include "archiver/archiver_entry_check.h"
#include "archiver/archiver_file.h"
#include "archiver/archiver_program_check.h"
#include "platform/path_search.h"
#include "shipped_archivers.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

class SpecialListings : public ::testing::Test {
 protected:
  SpecialListings() {
    test::UseShippedArchivers(box);
    box.dir.write("a.txt", "text");
    fs::create_directories(box.dir.path() / "work");
    desktop.quitAfterPumps = 600;
    EXPECT_EQ(LoadArchivers(types, desktop), 0);
  }
  std::optional<ArchiveListing> list(const std::string& archive) {
    ListingContext context{types, desktop, noEditor};
    return ListArchive(context, (box.dir.path() / archive).string(),
                       (box.dir.path() / "work").string());
  }
  // A terminal that types `typed` into the command it runs.
  void terminalTyping(const std::string& typed) {
    box.dir.write("term", "#!/bin/sh\nshift\necho '" + typed + "' | \"$@\"\n");
    fs::permissions(box.dir.path() / "term", fs::perms::owner_all);
    box.env.set("TERMINAL", (box.dir.path() / "term").string());
  }

  test::Sandbox box;
  test::ScriptedDesktop desktop;
  ArchiverDetails noEditor;
  ArcTypeList types;
};

TEST_F(SpecialListings, SevenZipWithoutTimesLists) {
  ASSERT_EQ(std::system("7z a -bd -mtm=off t.7z a.txt >/dev/null"), 0);
  auto listing = list("t.7z");
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->entries.size(), 1u);
  EXPECT_EQ(listing->entries[0].name, "a.txt");
  // The blank date keeps its column: the size is still the size.
  EXPECT_EQ(listing->entries[0].line, "a.txt" + std::string(27, ' ') + "4         ");
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(SpecialListings, EncryptedListIsListedInATerminalOrNotAtAll) {
  ASSERT_EQ(std::system("7z a -bd -ppw -mhe=on t.7z a.txt >/dev/null"), 0);
  desktop.answers = {Answer::No};
  EXPECT_FALSE(list("t.7z"));
  ASSERT_EQ(desktop.boxes.size(), 1u);  // no "Weird:  no files." after it
  EXPECT_EQ(desktop.boxes[0].text,
            "The list of \"" + (box.dir.path() / "t.7z").string() +
                "\" is encrypted.  List it in a terminal, where the archiver asks for the "
                "password itself?");

  terminalTyping("wrong");
  desktop.answers = {Answer::Yes, Answer::Cancel};
  EXPECT_FALSE(list("t.7z"));
  ASSERT_EQ(desktop.boxes.size(), 3u);
  EXPECT_EQ(desktop.boxes[2].text, "\"" + (box.dir.path() / "t.7z").string() +
                                       "\" was not listed; the password may have been wrong.");

  terminalTyping("pw");
  desktop.answers = {Answer::Yes};
  auto listing = list("t.7z");
  ASSERT_TRUE(listing);
  ASSERT_EQ(listing->entries.size(), 1u);
  EXPECT_EQ(listing->entries[0].name, "a.txt");
  EXPECT_EQ(desktop.boxes.size(), 4u);
}

TEST_F(SpecialListings, MissingArchiverIsAFailedListAttempt) {
  // Each shipped form: a pipeline in a shell, and a bare program.
  for (const char* command : {"sh -c 'nosucharc -l \"$1\" | cut -c1-10' nosucharc",
                              "nosucharc -l"}) {
    // Both zip entries, so that no other lists it.
    ArcType& zip = types.edit(test::EntryById(types, "ZIP"));
    zip.listCmd = command;
    types.edit(test::EntryById(types, "ZIP.7Z")).listCmd = command;
    ASSERT_EQ(std::system("zip -q t.zip a.txt"), 0);
    desktop.boxes.clear();
    desktop.answers = {Answer::No};
    EXPECT_FALSE(list("t.zip"));
    ASSERT_EQ(desktop.boxes.size(), 1u) << command;
    EXPECT_TRUE(desktop.boxes[0].text.starts_with("List attempt failed.")) << command;
    EXPECT_EQ(ArchiverEntryWarnings(zip).find("List exe not found!"), 0u) << command;
  }
}

// unzip lists zips, but shows a control character as "^A": the names holding
// "^" come from 7z's listing, by their place; without 7z they stay as unzip
// shows them, not exact. The members in between keep their places.
TEST_F(SpecialListings, ZipNamesUnzipEscapesComeFrom7z) {
  const std::vector<std::string> names = {"  lead.txt", "^A.txt", "mid.txt", "c\x01 d.txt",
                                          "last.txt"};
  for (const std::string& name : names) box.dir.write("z/" + name, "x");
  ASSERT_EQ(
      std::system("cd z && zip -q ../t.zip -- '  lead.txt' '^A.txt' mid.txt c*d.txt last.txt"), 0);
  fs::create_directories(box.dir.path() / "bin");
  for (const char* tool : {"unzip", "sed", "cut"})
    fs::create_symlink(*FindProgramOnPath(tool), box.dir.path() / "bin" / tool);
  const std::string withUnzipOnly = (box.dir.path() / "bin").string();
  const char* path = std::getenv("PATH");
  struct Case {
    std::string path;
    std::vector<std::pair<std::string, bool>> want;  // name, exact; sorted
  };
  const Case cases[] = {
      {path ? path : "",
       {{"  lead.txt", true}, {"^A.txt", true}, {"c\x01 d.txt", true}, {"last.txt", true},
        {"mid.txt", true}}},
      {withUnzipOnly,
       {{"  lead.txt", true}, {"^A.txt", false}, {"c^A d.txt", false}, {"last.txt", true},
        {"mid.txt", true}}},
  };
  for (const Case& c : cases) {
    box.env.set("PATH", c.path);
    auto listing = list("t.zip");
    ASSERT_TRUE(listing) << c.path;
    EXPECT_EQ(listing->type->id, "ZIP");
    std::vector<std::pair<std::string, bool>> got;
    for (const ArcEntry e : listing->entries) got.emplace_back(std::string(e.name), e.exact);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.want) << c.path;
    EXPECT_TRUE(desktop.boxes.empty());
  }
}

TEST(ArchiverProgramText, NamesTheProgramAShellRuns) {
  EXPECT_EQ(ArchiverProgramText("7z l --"), "7z l --");
  EXPECT_EQ(ArchiverProgramText("sh -c 'tar -tvf \"$1\" | cat' tar"), "tar");
  EXPECT_EQ(ArchiverProgramText("/bin/sh -c 'x' 'my arc' y"), "'my arc' y");
  // Without a word after the script the shell is the program.
  EXPECT_EQ(ArchiverProgramText("sh -c 'tar -tvf \"$1\"'"), "sh -c 'tar -tvf \"$1\"'");
  EXPECT_EQ(ArchiverProgramText("sh script.sh"), "sh script.sh");
}

}  // namespace
}  // namespace qx
