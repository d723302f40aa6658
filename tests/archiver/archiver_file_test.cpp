/*
 * Tests for LoadArchivers and SaveArchivers, which read and write ARCHIVER.BB2. The fixture points
 * DPATH at the sandbox so the loader finds the file there. Loading reads 18-line entries and skips
 * comments and blank lines between them. It trims IDs, drops remarks on some lines and parses
 * clamped numbers. It stops at an entry with an empty list command or at a cut entry, and returns
 * 0, -1 when no file is found, or -2 after a warning box. Saving writes a fresh header and
 * commented entries and keeps the previous file as ARCHIVER.BAK. It refuses entries that would not
 * read back the same, writes through symbolic links, and sends edits of the packaged file to the
 * user's own copy.
 */
#include "archiver/archiver_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::Sandbox;
using test::ScriptedDesktop;

// An entry's 18 lines; `list` is line 4.
std::string Entry(const std::string& id, const std::string& list = "unzip -v --",
                  const std::string& signature = "PK\\3\\4") {
  return id + "\nzip\n0\n" + list + "\nx\nxd\nt\na\nm\nd\n" + signature +
         "\nstart;kept\nend\n0\n2\n4\n2\n7\n";
}

std::string ShippedFile() { return test::ShippedArchiverFile().string(); }

class ArchiverFile : public ::testing::Test {
 protected:
  ArchiverFile() { box.env.set("DPATH", box.dir.str()); }
  // Each call overwrites the sandbox file and loads into the same `list`, so tests reset `list`
  // between loads.
  int load(const std::string& content) {
    box.dir.write("ARCHIVER.BB2", content);
    return LoadArchivers(list, desktop);
  }
  Sandbox box;
  ScriptedDesktop desktop;
  ArcTypeList list;
};

TEST_F(ArchiverFile, ReadsEachLineByItsRule) {
  // The leading comments, the indented comment and the blank line are skipped. The ID loses its
  // blanks and the list command its remark. The trailing "\t\n" does not start a second entry.
  ASSERT_EQ(load("; comment\n\n  ;another\n" +
                 Entry(" ZIP\t", "unzip -v -- ; remark", "PK\\3\\4;x") + "\t\n"),
            0);
  ASSERT_EQ(list.entries.size(), 1u);
  const ArcType& t = list.entries.front();
  EXPECT_EQ(t.id, "ZIP");
  EXPECT_EQ(t.listCmd, "unzip -v --");
  EXPECT_EQ(t.signature, std::string("PK\3\4;x"));  // ";" belongs to lines 11 to 13
  EXPECT_EQ(t.startList, "start;kept");
  EXPECT_EQ(t.endList, "end");
  EXPECT_EQ(t.extension, "zip");
  EXPECT_EQ(std::make_tuple(t.oldSizePos, t.newSizePos, t.datePos, t.dateFields, t.namePos),
            std::make_tuple(0, 2, 4, 2, 7));
  // The loader records the full path of the file it found, which saving uses later.
  EXPECT_EQ(list.fileName, (box.dir.path() / "ARCHIVER.BB2").string());
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(ArchiverFile, NumbersAndEmptyFields) {
  ASSERT_EQ(load("X\n\n  -22junk\nls\n\n\n\n\n\n\n\n\n\n -1\n+3\nabc\n 99999999999\n-99999999999\n"),
            0);
  const ArcType& t = list.entries.front();
  EXPECT_EQ(t.sigOffset, -22);
  EXPECT_FALSE(t.extension);
  EXPECT_FALSE(t.extractCmd);
  EXPECT_EQ(t.moveCmd, "");  // move and delete keep empty text
  EXPECT_EQ(t.signature, "");
  EXPECT_EQ(t.startList, "");
  EXPECT_EQ(std::make_tuple(t.oldSizePos, t.newSizePos, t.datePos, t.dateFields, t.namePos),
            std::make_tuple(-1, 3, 0, INT32_MAX, INT32_MIN));
}

TEST_F(ArchiverFile, LoadStopsAtAnEmptyListCommandOrACutEntry) {
  // B's empty list command ends the load, so C is never read even though it is sound.
  ASSERT_EQ(load(Entry("A") + Entry("B", "") + Entry("C")), 0);
  ASSERT_EQ(list.entries.size(), 1u);
  list = {};
  // 40 bytes cut B partway through its lines, so only A survives.
  ASSERT_EQ(load(Entry("A") + Entry("B").substr(0, 40)), 0);
  EXPECT_EQ(list.entries.size(), 1u);
  // A comment line inside an entry shifts its later lines; the shifted entry
  // ends up with "PK\3\4" as its start line.
  list = {};
  std::string shifted = Entry("A");
  shifted.insert(shifted.find("0\n"), "; inside\n");
  ASSERT_EQ(load(shifted), 0);
  EXPECT_EQ(list.entries.front().startList, "PK\\3\\4");
}

TEST_F(ArchiverFile, LongLinesAreReadInPiecesOf255) {
  // The 300-byte list line is read as 255 bytes, and the remaining 45 are taken as the next field.
  ASSERT_EQ(load(Entry("A", std::string(300, 'l'))), 0);
  const ArcType& t = list.entries.front();
  EXPECT_EQ(t.listCmd, std::string(255, 'l'));
  EXPECT_EQ(t.extractCmd, std::string(45, 'l'));  // the rest became line 5
}

TEST_F(ArchiverFile, FailuresAndTheirMessages) {
  // No file has been written yet, so -1 comes back and no box is shown.
  EXPECT_EQ(LoadArchivers(list, desktop), -1);
  EXPECT_TRUE(desktop.boxes.empty());

  std::string junk;
  for (int i = 0; i < 4000; ++i) junk.push_back(static_cast<char>((i * 37) % 256));
  junk.insert(0, "X\n");
  // The only entry has an empty list command, so nothing loads and the junk after it is never
  // used. That gives -2 and the warning.
  EXPECT_EQ(load(Entry("A", "") + junk), -2);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Unable to get any useful information out of ARCHIVER.BB2; archive viewing disabled");
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);

  fs::remove(box.dir.path() / "ARCHIVER.BB2");
  // The name is found on DPATH but cannot be opened as a file, which gives -2 with the open
  // message.
  fs::create_directory(box.dir.path() / "ARCHIVER.BB2");  // found but not readable as a file
  EXPECT_EQ(LoadArchivers(list, desktop), -2);
  EXPECT_EQ(desktop.boxes.back().text, "Unable to open \"" + (box.dir.path() / "ARCHIVER.BB2").string() +
                                           "\"; archive viewing disabled.");
}

TEST_F(ArchiverFile, BinaryJunkLoadsWithoutHarm) {
  std::string junk = "J\n";
  for (int i = 0; i < 20000; ++i) junk.push_back(static_cast<char>((i * 131 + 7) % 256));
  // The return code is ignored; only the entries that did load are checked.
  load(junk);
  for (const ArcType& t : list.entries) EXPECT_FALSE(t.id.empty());
}

TEST_F(ArchiverFile, SaveWritesHeaderEntriesAndBackup) {
  // The user's own comments are not carried into the saved file, but the backup keeps them.
  ASSERT_EQ(load("; my notes\n" + Entry("ZIP") + "\n; between\n" + Entry("B", "ls")), 0);
  ASSERT_TRUE(SaveArchivers(list, desktop));
  const std::string written = ReadFile(box.dir.path() / "ARCHIVER.BB2");
  EXPECT_EQ(written.rfind(";\n; ARCHIVER.BB2 file written by QX v1.60\n;\n;format for this", 0), 0u);
  EXPECT_EQ(written.find("my notes"), std::string::npos);
  EXPECT_NE(written.find(";\n; Entry #1 (ZIP)\n;\nZIP\nzip\n0\nunzip -v --\n"), std::string::npos);
  EXPECT_NE(written.find("; Entry #2 (B)\n;\nB\nzip\n"), std::string::npos);
  // Signature bytes 3 and 4 are written as \x3 and \x4, and each entry is closed by a ";" line.
  EXPECT_NE(written.find("\nPK\\x3\\x4\nstart;kept\nend\n0\n2\n4\n2\n7\n;\n"), std::string::npos);
  EXPECT_NE(ReadFile(box.dir.path() / "ARCHIVER.BAK").find("; my notes"), std::string::npos);

  // A second save keeps the first save's file as the backup.
  ASSERT_TRUE(SaveArchivers(list, desktop));
  // The second save's backup is exactly the first save's output, not the original file.
  EXPECT_EQ(ReadFile(box.dir.path() / "ARCHIVER.BAK"), written);
}

TEST_F(ArchiverFile, SaveRefusesAnEmptyListAndDefaultsToTheFirstDpathDirectory) {
  // An empty list is refused with a Cancel box.
  EXPECT_FALSE(SaveArchivers(list, desktop));
  EXPECT_EQ(desktop.boxes.back().text, "No info to save!");
  EXPECT_EQ(desktop.boxes.back().buttons, Buttons::Cancel);
  ArcType entry;
  entry.id = "NEW";
  entry.listCmd = "ls";
  entry.signature = "a/b\\c";
  entry.namePos = 0;
  list.entries.push_back(entry);
  // Nothing was loaded, so there is no file name; the save goes to the sandbox directory given by
  // DPATH and says so.
  ASSERT_TRUE(SaveArchivers(list, desktop));
  EXPECT_EQ(desktop.boxes.back().text, "Saving ARCHIVER.BB2 to default directory.");
  ArcTypeList again;
  ASSERT_EQ(LoadArchivers(again, desktop), 0);
  // A slash and a backslash in a signature must survive escaping and reading back.
  EXPECT_EQ(again.entries.front().signature, "a/b\\c");
}

// Signature bytes grow fourfold when written as escapes; a signature whose
// readable form would not fit its line is written in its short form, whole,
// and the file stays in step.
TEST_F(ArchiverFile, LongBinarySignatureSurvivesItsSave) {
  ASSERT_EQ(load(Entry("ZIP") + Entry("NEXT")), 0);
  // 76 bytes at four characters each would pass the 254-byte line, so this signature must be
  // written in its short form.
  const std::string binary = "abc" + std::string(76, '\x9f');
  list.entries.front().signature = binary;
  ASSERT_TRUE(SaveArchivers(list, desktop));
  ArcTypeList again;
  ASSERT_EQ(LoadArchivers(again, desktop), 0);
  EXPECT_EQ(again.entries, list.entries);

  // A signature line of 119 blanks and binary bytes, as a file may hold it,
  // reloads as 119 bytes after a save, not cut.
  std::string line;
  // Every third byte (i = 0, 3, …, 117) is a blank: 40 blanks and 79 high bytes. Blanks in a
  // signature must not be trimmed when it is read back.
  for (int i = 0; i < 119; ++i) line += i % 3 ? static_cast<char>(0x80 + i) : ' ';
  ASSERT_EQ(load(Entry("RAW", "unzip -v --", line) + Entry("NEXT")), 0);
  ASSERT_EQ(list.entries.front().signature.size(), 119u);
  ASSERT_TRUE(SaveArchivers(list, desktop));
  ASSERT_EQ(LoadArchivers(again, desktop), 0);
  EXPECT_EQ(again.entries, list.entries);
}

// A field that cannot stand on its line as it is (255 characters, a line
// break) is never written: the file would read back other entries.
TEST_F(ArchiverFile, SaveRefusesWhatWouldReadBackOtherwise) {
  const std::string file = Entry("ZIP") + Entry("NEXT");
  ASSERT_EQ(load(file), 0);
  // Pointers to members let one loop spoil each field in turn; after every refusal the file on
  // disk must be unchanged.
  for (auto field : {&ArcType::startList, &ArcType::endList, &ArcType::extractCmd}) {
    for (const std::string& text : {std::string(255, 'x'), std::string("two\nlines")}) {
      ArcTypeList edited = list;
      edited.entries.back().*field = text;
      EXPECT_FALSE(SaveArchivers(edited, desktop)) << text;
      EXPECT_EQ(desktop.boxes.back().text,
                "Entry #2 cannot be written to ARCHIVER.BB2 so that it reads back the same (a "
                "field too long for its line, or a line break in it); nothing was saved.");
      EXPECT_EQ(ReadFile(box.dir.path() / "ARCHIVER.BB2"), file);
    }
  }
  ArcTypeList noId = list;
  // An empty ID line would be skipped as blank on reading, which would shift the entry, so the
  // save is refused.
  noId.entries.back().id = "";  // the reader would skip the empty line
  EXPECT_FALSE(SaveArchivers(noId, desktop));
  // 254 bytes is the largest field that still fits its line.
  list.entries.back().startList = std::string(254, 'x');
  EXPECT_TRUE(SaveArchivers(list, desktop));
}

// A symbolic link kept by a dotfile manager stays a link; its target is written.
TEST_F(ArchiverFile, ASymlinkedFileIsSavedThrough) {
  box.dir.write("dotfiles/ARCHIVER.BB2", Entry("ZIP"));
  // The link target is relative, so it is resolved from the sandbox directory.
  fs::create_symlink("dotfiles/ARCHIVER.BB2", box.dir.path() / "ARCHIVER.BB2");
  ASSERT_EQ(LoadArchivers(list, desktop), 0);
  list.entries.front().id = "CHANGED";
  ASSERT_TRUE(SaveArchivers(list, desktop));
  EXPECT_TRUE(fs::is_symlink(box.dir.path() / "ARCHIVER.BB2"));
  EXPECT_NE(ReadFile(box.dir.path() / "dotfiles/ARCHIVER.BB2").find("\nCHANGED\n"),
            std::string::npos);
}

TEST_F(ArchiverFile, NameRuleFollowsTheNamePosition) {
  std::string file;
  // Text after the number chooses the name rule. A remark is dropped, a tab works like a blank,
  // and an unknown word or no word gives Words. "lossy" sets lossyNames.
  for (const char* last :
       {"7 column", "7 quoted ; remark", "7\tescaped", "7 sideways", "7", "7 column lossy"}) {
    std::string entry = Entry("E");
    entry.replace(entry.rfind("7\n"), 1, last);
    file += entry;
  }
  ASSERT_EQ(load(file), 0);
  std::vector<NameRule> rules;
  for (const ArcType& t : list.entries) {
    EXPECT_EQ(t.namePos, 7);
    EXPECT_EQ(t.lossyNames, &t == &list.entries.back());
    rules.push_back(t.nameRule);
  }
  EXPECT_EQ(rules, (std::vector<NameRule>{NameRule::Column, NameRule::Quoted, NameRule::Escaped,
                                          NameRule::Words, NameRule::Words, NameRule::Column}));
  ASSERT_TRUE(SaveArchivers(list, desktop));
  const std::string saved = ReadFile(box.dir.path() / "ARCHIVER.BB2");
  // Saving writes the rule back after the number, in lower case, and writes nothing after a plain
  // Words rule.
  EXPECT_NE(saved.find("\n2\n7 column\n;\n"), std::string::npos);
  EXPECT_NE(saved.find("\n2\n7 escaped\n;\n"), std::string::npos);
  EXPECT_NE(saved.find("\n2\n7\n;\n"), std::string::npos);
  EXPECT_NE(saved.find("\n2\n7 column lossy\n;\n"), std::string::npos);
}

// The package's file under share/qx is not the user's: edits go to the
// user's configuration directory, which is searched first.
TEST_F(ArchiverFile, EditsOfTheShippedFileGoToTheUsersOwn) {
  // With DPATH unset, the search falls back to the sandbox's config and data directories, and
  // config comes first.
  box.env.unset("DPATH");
  const fs::path shipped = box.dir.path() / "data/qx/ARCHIVER.BB2";
  fs::create_directories(shipped.parent_path());
  fs::copy_file(ShippedFile(), shipped);
  ASSERT_EQ(LoadArchivers(list, desktop), 0);
  ASSERT_EQ(list.fileName, shipped.string());
  list.edit(list.head()).listCmd = "edited -l";
  ASSERT_TRUE(SaveArchivers(list, desktop));
  // The packaged copy must stay byte-for-byte the same after the save.
  EXPECT_EQ(ReadFile(shipped), ReadFile(ShippedFile()));
  const fs::path own = box.dir.path() / "config/qx/ARCHIVER.BB2";
  // After the save, `fileName` points at the user's copy, so later saves and loads use it.
  EXPECT_EQ(list.fileName, own.string());
  ArcTypeList again;
  ASSERT_EQ(LoadArchivers(again, desktop), 0);
  EXPECT_EQ(again.fileName, own.string());
  EXPECT_EQ(again.head()->listCmd, "edited -l");
}

TEST_F(ArchiverFile, ShippedFileSurvivesLoadSaveLoad) {
  fs::copy_file(ShippedFile(), box.dir.path() / "ARCHIVER.BB2");
  ASSERT_EQ(LoadArchivers(list, desktop), 0);
  // A sanity floor that shows the packaged file really loaded.
  EXPECT_GE(list.entries.size(), 13u);
  ASSERT_TRUE(SaveArchivers(list, desktop));
  ArcTypeList again;
  ASSERT_EQ(LoadArchivers(again, desktop), 0);
  EXPECT_EQ(again.entries, list.entries);
  EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
}  // namespace qx
