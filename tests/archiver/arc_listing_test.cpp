/*
 * Runs ListArchive end to end against fake archivers. Each test writes an archive holding "FAKE
 * archive" beside a ".out" file, and registers ArcType entries whose list command prints that
 * file. The listing then goes through a ListingContext that joins the type list, a ScriptedDesktop
 * (scripted answers, recorded boxes, busy notices and pumps) and a FakeDetails editor, with an
 * optional sink that receives entries as they are cut. The tests cover which lines between the
 * start and end markers become entries, how a same-signature fallback is promoted and saved, the
 * retry paths through the editor, streaming, Cancel, quitting, and the messages for missing or odd
 * input.
 */
#include "archiver/arc_listing.h"

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archiver/arc_detect.h"
#include "archiver/archiver_file.h"
#include "support/scripted_desktop.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// An editor double: records each call and applies `change` when given.
class FakeDetails : public ArchiverDetails {
 public:
  // Records every call first. When change is set, it applies change to the entry list.edit(type)
  // hands back and returns true, so the listing retries with the edit. Without change it returns
  // false, which FailedRunsAndIncompleteEntries and MissingEndLineAsksAndNoKeepsTheLines show
  // leaves the listing failed.
  bool edit(WindowId, ArcTypeList& list, const ArcType* type,
            const std::optional<std::string>& listFile, const std::string& archive) override {
    // type is dereferenced unchecked, so every listing that reaches the editor must pass an entry.
    // Only the presence of the list file is kept, not its path.
    calls.push_back({type->id, listFile.has_value(), archive});
    if (!change) return false;
    change(list.edit(type));
    return true;
  }
  struct Call {
    std::string id;
    bool withListFile;
    std::string archive;
  };
  std::vector<Call> calls;
  // Empty by default, which makes edit refuse.
  std::function<void(ArcType&)> change;
};

// The fake archiver prints "<archive>.out".
constexpr const char* kPrintOutput = "sh -c 'cat \"$1.out\"' cat";

// The signature "FAKE" matches the bytes archive() writes, so detection picks these entries. Word
// 0 is the name and word 1 the old size. The end marker defaults to the same "--" as most start
// markers.
ArcType Fake(const std::string& id, const std::string& start, const std::string& end = "--") {
  ArcType t;
  t.id = id;
  t.listCmd = kPrintOutput;
  t.signature = "FAKE";
  t.startList = start;
  t.endList = end;
  t.oldSizePos = 1;
  t.namePos = 0;
  return t;
}

// The constructor points DPATH at the sandbox, so SaveArchivers and LoadArchivers use its
// ARCHIVER.BB2. It also creates the work directory every ListArchive call is given.
class Listing : public ::testing::Test {
 protected:
  Listing() {
    box.env.set("DPATH", box.dir.str());
    fs::create_directory(work);
  }
  // kPrintOutput receives the archive path as $1 and cats "<path>.out", so the printed listing is
  // the output text. The returned path is the archive, not the .out file.
  std::string archive(const std::string& name, const std::string& output) {
    box.dir.write(name + ".out", output);
    return box.dir.write(name, "FAKE archive").string();
  }
  // No sink is given, so cut entries collect in the returned listing.
  std::optional<ArchiveListing> list(const std::string& path) {
    ListingContext context{types, desktop, details};
    return ListArchive(context, path, work.string());
  }
  static std::vector<std::string> Names(const ArchiveListing& listing) {
    std::vector<std::string> names;
    for (const ArcEntry e : listing.entries) names.emplace_back(e.name);
    return names;
  }

  test::Sandbox box;
  fs::path work = box.dir.path() / "work";
  test::ScriptedDesktop desktop;
  FakeDetails details;
  ArcTypeList types;
};

// "head" comes before the start marker and is skipped. " a.txt  10 " yields words a.txt and 10.
// The empty and tab-only lines yield nothing. "with space 5" gives the single word "with", because
// a name at word 0 is one word. "after 1" follows the end marker and is dropped.
TEST_F(Listing, CutsTheLinesBetweenStartAndEnd) {
  types.entries = {Fake("F", "--")};
  const std::string path =
      archive("$(touch pwned) a;b.fake", "head\n--\n a.txt  10 \n\n\t\nwith space 5\n--\nafter 1\n");
  auto listing = list(path);
  ASSERT_TRUE(listing);
  EXPECT_EQ(Names(*listing), (std::vector<std::string>{"a.txt", "with"}));
  // Name padded to 16 columns plus an empty 16-column date makes 5 + 27 columns, then the size
  // "10" padded to 10.
  EXPECT_EQ(listing->entries[0].line, "a.txt" + std::string(27, ' ') + "10        ");
  EXPECT_EQ(listing->type, types.head());
  // The $(touch pwned) in the archive name never ran, so the name reached the archiver as text
  // rather than as shell syntax.
  EXPECT_FALSE(fs::exists(box.dir.path() / "pwned"));
  EXPECT_FALSE(fs::exists(ListFilePath(work.string())));  // the output never went to disk
  EXPECT_TRUE(desktop.boxes.empty());
}

// FIRST shares SECOND's signature but never finds its start line. Falling through to SECOND shows
// no box. It moves SECOND ahead of FIRST, leaving OTHER in front, and writes the list back.
TEST_F(Listing, SecondEntryOfTheSameSignatureIsPromotedAndSaved) {
  types.entries = {Fake("OTHER", "x"), Fake("FIRST", "wrong start"), Fake("SECOND", "--")};
  types.entries.front().signature = "ELSE";
  types.fileName = (box.dir.path() / "ARCHIVER.BB2").string();
  // Writes the initial file, so the promotion has a fileName to save to and a file to reload.
  ASSERT_TRUE(SaveArchivers(types, desktop));
  const std::string path = archive("a.fake", "--\na.txt 1\n--\n");
  auto listing = list(path);
  ASSERT_TRUE(listing);
  EXPECT_EQ(Names(*listing), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(listing->type->id, "SECOND");
  std::vector<std::string> order;
  for (const ArcType& t : types.entries) order.push_back(t.id);
  EXPECT_EQ(order, (std::vector<std::string>{"OTHER", "SECOND", "FIRST"}));

  // The reloaded order alone now makes detection choose SECOND.
  ArcTypeList reloaded;
  ASSERT_EQ(LoadArchivers(reloaded, desktop), 0);
  EXPECT_EQ(DetectArcType(reloaded, path)->id, "SECOND");
  EXPECT_TRUE(desktop.boxes.empty());
}

// The output's start line is "start line" without the trailing blank, so "start line " matches no
// line and no files are found.
TEST_F(Listing, NoFilesOffersTheEditorAndRetriesWithTheEdit) {
  types.entries = {Fake("F", "start line ")};  // the output's start line has no trailing blank
  const std::string path = archive("a.fake", "start line\na.txt 1\n--\n");
  desktop.answers = {Answer::Yes};
  details.change = [](ArcType& t) { t.startList = "start line"; };
  auto listing = list(path);
  ASSERT_TRUE(listing);
  EXPECT_EQ(Names(*listing), std::vector<std::string>{"a.txt"});
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text.rfind("Weird:  no files.\nYou might want to check your  "
                                        "ARCHIVER.BB2 entry for type F.  This might",
                                        0),
            0u);
  EXPECT_EQ(desktop.boxes[0].buttons, Buttons::YesNo);
  ASSERT_EQ(details.calls.size(), 1u);
  // The output was kept in a list file for the editor to show, since the archiver did run.
  EXPECT_TRUE(details.calls[0].withListFile);
  EXPECT_EQ(details.calls[0].archive, path);

  // Refused, or not confirmed: nothing.
  desktop.answers = {Answer::No};
  // Answered No, the editor is not called, and "never" matches nothing, so the listing fails.
  types.entries = {Fake("F", "never")};
  EXPECT_FALSE(list(path));
}

// With the end marker "END" absent, the listing asks whether to review. No keeps both lines that
// were read.
TEST_F(Listing, MissingEndLineAsksAndNoKeepsTheLines) {
  types.entries = {Fake("F", "--", "END")};
  const std::string path = archive("a.fake", "--\na.txt 1\nb.txt 2\n");
  desktop.answers = {Answer::No};
  auto listing = list(path);
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->entries.size(), 2u);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text,
            "Warning:  End-of-list string not found.  There may have been more files than I "
            "could handle, or this may be a damaged archive, or the archiver versions may be "
            "disparate, or you may just have the wrong end-of-list string in ARCHIVER.BB2.\n\n"
            "Review archiver entry and retry?");
  desktop.answers = {Answer::Yes};
  // Yes opens the editor, which has no change and refuses, so the listing fails.
  EXPECT_FALSE(list(path));  // the editor was not confirmed
  // Without an end line there is no question.
  types.entries.front().endList.reset();
  // Without endList no question is asked, which is why the box count stays at two.
  EXPECT_TRUE(list(path));
  EXPECT_EQ(desktop.boxes.size(), 2u);
}

// Records what a listing hands on as it cuts.
class RecordingSink : public ListingSink {
 public:
  // onFirst fires only on the first batch, before its names are added, so the test can look at the
  // archiver's progress at that moment.
  void listed(ArcEntryList&& batch) override {
    if (batches++ == 0 && onFirst) onFirst();
    for (const ArcEntry e : batch) names.emplace_back(e.name);
  }
  // Names already handed on are forgotten when the listing discards its lines before a retry.
  void restart() override {
    ++restarts;
    names.clear();
  }
  std::function<void()> onFirst;
  int batches = 0;
  int restarts = 0;
  std::vector<std::string> names;
};

// The script touches "<archive>.ended" only after its last line. If that file is still absent when
// the first batch arrives, entries were handed on while the archiver was still printing.
TEST_F(Listing, MembersReachTheSinkWhileTheArchiverStillLists) {
  types.entries = {Fake("F", "--")};
  // A slow archiver, whose lines come apart in time.
  types.entries.front().listCmd =
      "sh -c 'echo --; for i in 1 2 3 4 5 6 7 8; do echo f$i 1; sleep 0.05; done; echo --; "
      ": > \"$1.ended\"' sh";
  const std::string path = archive("a.fake", "");
  RecordingSink sink;
  bool endedAtFirst = true;
  sink.onFirst = [&] { endedAtFirst = fs::exists(path + ".ended"); };
  ListingContext context{types, desktop, details, kDesktopWindow, &sink};
  auto listing = ListArchive(context, path, work.string());
  ASSERT_TRUE(listing);
  EXPECT_TRUE(listing->entries.empty());  // they went to the sink
  EXPECT_EQ(listing->type, types.head());
  // With a sink, the returned listing keeps the type but no entries.
  EXPECT_FALSE(endedAtFirst);
  EXPECT_GT(sink.batches, 1);
  EXPECT_EQ(sink.names, (std::vector<std::string>{"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"}));
}

// The sleep runs as a background child of the shell, and its pid is written to "<archive>.pid".
// Cancel must end that child too, not just the shell, or it would outlive the listing.
TEST_F(Listing, CancelPartWayEndsTheArchiversGroup) {
  types.entries = {Fake("F", "--")};
  // An archiver whose child lists on until the Cancel ends the group.
  types.entries.front().listCmd =
      "sh -c 'echo --; echo f1 1; sleep 60 & echo $! > \"$1.pid\"; wait; echo f2 1' sh";
  const std::string path = archive("a.fake", "");
  desktop.cancelBusy = true;  // pressed as soon as the busy notice shows, after a second
  RecordingSink sink;
  ListingContext context{types, desktop, details, kDesktopWindow, &sink};
  EXPECT_FALSE(ListArchive(context, path, work.string()));
  EXPECT_TRUE(context.cancelled);
  EXPECT_EQ(context.cancelledType, types.head());
  // Only f1 was printed before the child blocked, so f2 is never seen.
  EXPECT_EQ(sink.names, std::vector<std::string>{"f1"});
  EXPECT_EQ(desktop.busyNotices.size(), 1u);
  EXPECT_TRUE(desktop.boxes.empty());
  const pid_t left = std::stoi(ReadFile(path + ".pid"));
  // The pid was written by the archiver's child, so this checks that the whole group was ended,
  // not only the direct child.
  EXPECT_TRUE(test::WaitUntil([left] { return test::ProcessEnded(left); }));
}

// The end marker is missing. Yes opens the editor, which drops endList and accepts. The retry
// resends the lines, so the sink sees one restart and then a.txt again.
TEST_F(Listing, ASinkHearsOfLinesThatAreDiscarded) {
  types.entries = {Fake("F", "--", "END")};
  const std::string path = archive("a.fake", "--\na.txt 1\n");
  desktop.answers = {Answer::Yes};
  details.change = [](ArcType& t) { t.endList.reset(); };
  RecordingSink sink;
  ListingContext context{types, desktop, details, kDesktopWindow, &sink};
  ASSERT_TRUE(ListArchive(context, path, work.string()));
  EXPECT_EQ(sink.restarts, 1);
  EXPECT_EQ(sink.names, std::vector<std::string>{"a.txt"});
  ASSERT_EQ(details.calls.size(), 1u);
  EXPECT_TRUE(details.calls[0].withListFile);
  EXPECT_FALSE(fs::exists(ListFilePath(work.string())));  // removed once the dialog closed
}

// The command cannot be found, so "List attempt failed" is shown and the editor is offered with no
// list file, having no output. FakeDetails has no change, so the listing fails.
TEST_F(Listing, FailedRunsAndIncompleteEntries) {
  types.entries = {Fake("F", "--")};
  types.entries.front().listCmd = "qx-no-such-archiver -l";
  const std::string path = archive("a.fake", "--\na.txt 1\n--\n");
  desktop.answers = {Answer::Yes};
  EXPECT_FALSE(list(path));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text.rfind("List attempt failed.  Possible causes:\n\no The archiver", 0),
            0u);
  ASSERT_EQ(details.calls.size(), 1u);
  EXPECT_FALSE(details.calls[0].withListFile);

  // An incomplete entry is reported and the next one of its signature used.
  desktop.boxes.clear();
  // The first entry has no id and no startList. It is reported as "<unknown>", and G, with the
  // same signature, lists instead.
  types.entries = {Fake("", "--"), Fake("G", "--")};
  types.entries.front().startList.reset();
  auto listing = list(path);
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->type->id, "G");
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "I lack sufficient info to list archives of type <unknown>");
}

// The first archiver sleeps, and the first pump delivers a quit. The listing stops and sets
// quitSeen without trying G, whose command would create "second-ran", and without any box.
TEST_F(Listing, QuitWhileListingStopsAndIsHandedBack) {
  std::string output = "--\n";
  for (int i = 0; i < 300; ++i) output += "f" + std::to_string(i) + " 1\n";
  types.entries = {Fake("F", "--"), Fake("G", "--")};
  // The first archiver takes its time, so the quit may come while it is waited for.
  types.entries.front().listCmd = "sleep 0.3; " + std::string(kPrintOutput);
  types.entries.back().listCmd = "touch second-ran; " + std::string(kPrintOutput);
  const std::string path = archive("a.fake", output + "--\n");
  desktop.quitAfterPumps = 1;  // the first pump, while waiting or while reading
  ListingContext context{types, desktop, details};
  EXPECT_FALSE(ListArchive(context, path, work.string()));
  EXPECT_TRUE(context.quitSeen);
  EXPECT_FALSE(fs::exists(box.dir.path() / "second-ran"));
  EXPECT_TRUE(desktop.boxes.empty());
}

// The empty path fails with no box. The missing file gives one box. plain.txt matches no signature
// and adds none.
TEST_F(Listing, MissingUnrecognisedAndOddPositions) {
  types.entries = {Fake("F", "--")};
  EXPECT_FALSE(list(""));
  EXPECT_FALSE(list(box.dir.str() + "/missing.fake"));
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "File \"" + box.dir.str() + "/missing.fake\" not found.");
  EXPECT_FALSE(list(box.dir.write("plain.txt", "not an archive").string()));
  EXPECT_EQ(desktop.boxes.size(), 1u);
  // A link to nothing names no archive either.
  fs::create_symlink("missing.fake", box.dir.path() / "dangling.fake");
  EXPECT_FALSE(list(box.dir.str() + "/dangling.fake"));
  ASSERT_EQ(desktop.boxes.size(), 2u);
  EXPECT_EQ(desktop.boxes[1].text, "File \"" + box.dir.str() + "/dangling.fake\" not found.");

  const std::string path = archive("a.fake", "--\n" + std::string(300, 'w') + " 1\n--\n");
  // The date position far beyond the line's words still leaves the name readable. A warning box
  // reports the odd entry.
  types.entries.front().datePos = 2000000000;
  auto listing = list(path);
  ASSERT_TRUE(listing);
  EXPECT_EQ(listing->entries[0].name, std::string(300, 'w'));  // long lines are read whole
  EXPECT_EQ(desktop.boxes.back().text, "Probably bunged-up archiver info...shame on you.");
}

}  // namespace
}  // namespace qx
