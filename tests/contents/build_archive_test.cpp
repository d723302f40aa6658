// Build Archive: the queue, the archiver for the name, the command line and
// the messages that keep the dialog open; real archives built by real archivers.
#include "contents/build_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archiver/shipped_archivers.h"
#include "contents/archiver_job.h"
#include "launch/execute.h"
#include "support/archiver_chooser_double.h"
#include "support/launch_windows_double.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

TEST(BuildQueueTest, KeepsEachPathOnceInSortedOrder) {
  for (const bool descending : {false, true}) {
    test::ScriptedDesktop desktop;
    BuildQueue queue(descending);
    EXPECT_EQ(QueueFiles(desktop, 0, queue, "/d", {"b.txt", "A.txt", "c.txt"}), 3u);
    // A second visit of the directory queues nothing new; the case of a name counts.
    EXPECT_EQ(QueueFiles(desktop, 0, queue, "/d/", {"c.txt", "a.txt"}), 1u);
    const std::vector<std::string> ascending = {"/d/A.txt", "/d/a.txt", "/d/b.txt", "/d/c.txt"};
    EXPECT_EQ(queue.items(), descending
                                 ? std::vector<std::string>(ascending.rbegin(), ascending.rend())
                                 : ascending);
    EXPECT_EQ(queue.length(), 32u);
    queue.remove("/d/b.txt");
    EXPECT_EQ(queue.count(), 3u);
    EXPECT_EQ(queue.length(), 24u);
    EXPECT_TRUE(desktop.boxes.empty());
  }
}

TEST(BuildQueueTest, OverflowStopsAtTheFirstFileThatWouldPassTheLimit) {
  test::ScriptedDesktop desktop;
  BuildQueue queue;
  // Each path costs a blank and its quoted word on the command line: 100 bytes.
  const std::string dir = "/" + std::string(88, 'd');
  std::vector<std::string> names;
  for (int i = 0; i < 120; ++i) names.push_back("f" + std::to_string(1000 + i) + ".t");
  EXPECT_EQ(QueueFiles(desktop, 0, queue, dir, names), 100u);
  ASSERT_EQ(desktop.boxes.size(), 1u);
  EXPECT_EQ(desktop.boxes[0].text, "Buffer overflow; can't add more.");
  EXPECT_EQ(desktop.boxes[0].icon, Icon::Warning);
  EXPECT_EQ(queue.items().back(), dir + "/f1099.t");
  // A name that needs quoting costs what it adds to the line.
  BuildQueue quoted;
  EXPECT_EQ(quoted.add(dir + "/it's" + std::string(8, '\'')), QueueAdd::Added);
  EXPECT_EQ(quoted.length(), 89u + 13u);
}

// Build on a list of the shipped archivers, with the files a.txt and b.txt queued.
class BuildTest : public ::testing::Test {
 protected:
  BuildTest() {
    test::UseShippedArchivers(box);
    EXPECT_EQ(LoadArchivers(types, desktop), 0);
    for (const char* name : {"a.txt", "b.txt"}) box.dir.write(std::string("src/") + name, name);
    QueueFiles(desktop, 0, queue, (box.dir.path() / "src").string(), {"a.txt", "b.txt"});
    inputs.directory = box.dir.str();
  }

  std::optional<BuildPlan> build() {
    return PrepareBuild(desktop, chooser, launch, 1, types, queue, inputs);
  }
  std::string lastBox() const { return desktop.boxes.empty() ? "" : desktop.boxes.back().text; }

  test::Sandbox box;
  test::ScriptedDesktop desktop;
  test::ArchiverChooserDouble chooser;
  test::LaunchWindowsDouble launch;
  ArcTypeList types;
  BuildQueue queue;
  BuildInputs inputs;
};

TEST_F(BuildTest, TheNamesExtensionChoosesTheArchiverCaseIgnored) {
  struct Case {
    const char* name;
    const char* id;  // nullptr: Select Archiver is asked
  };
  for (const Case& c : {Case{"new.zip", "ZIP"}, Case{"NEW.ZIP", "ZIP"}, Case{"x.tar.gz", "TAR.GZ"},
                        Case{"x.7Z", "7Z"}, Case{"noext", nullptr}, Case{"dir.zip/name", nullptr},
                        Case{"x.unknown", nullptr}}) {
    const ArcType* type = ArchiverForName(types, c.name);
    EXPECT_EQ(type ? type->id : "(none)", c.id ? c.id : "(none)") << c.name;
  }
}

TEST_F(BuildTest, WithoutAnExtensionSelectArchiverChooses) {
  inputs.archiveField = "backup";
  chooser.answer = test::EntryById(types, "7Z");
  // Each file goes by its name in the directory it was queued from, the
  // archiver run there; "./" keeps "-o" from reading as an option.
  const std::string dir = box.dir.str();
  box.dir.write("-o", "");
  QueueFiles(desktop, 0, queue, dir, {"-o"});
  QueueFiles(desktop, 0, queue, "/etc", {"hostname"});
  const std::optional<BuildPlan> plan = build();
  ASSERT_TRUE(plan);
  EXPECT_EQ(chooser.asked, 1);
  // A relative name is taken in the dialog's directory.
  const std::string add = "7z a -y -spd -- '" + dir + "/backup' ";
  EXPECT_EQ(plan->command.text(), add + "'hostname' && cd '" + dir + "' && " + add +
                                      "'./-o' && cd '" + dir + "/src' && " + add +
                                      "'a.txt' 'b.txt'");
  EXPECT_EQ(plan->directory, "/etc");
  EXPECT_EQ(plan->archive, box.dir.str() + "/backup");
  EXPECT_EQ(plan->extension, "7z");
  // Cancel of Select Archiver keeps the dialog.
  chooser.answer = nullptr;
  EXPECT_FALSE(build());
  EXPECT_EQ(lastBox(), "Need an archive type.");
}

TEST_F(BuildTest, RefusalsKeepTheDialogOpen) {
  BuildQueue empty;
  EXPECT_FALSE(PrepareBuild(desktop, chooser, launch, 1, types, empty, inputs));
  EXPECT_EQ(lastBox(), "Select some files first.");
  EXPECT_FALSE(build());
  EXPECT_EQ(lastBox(), "Need an archive name.");
  // An archiver that cannot create archives is refused, not run with an empty command.
  inputs.archiveField = "old.lzh";
  EXPECT_FALSE(build());
  EXPECT_EQ(lastBox(), "Insufficient archiver info to perform task.");
  // The name the dialog was opened with stands in for an empty field.
  inputs.archiveField.clear();
  inputs.proposedName = "given.zip";
  const std::optional<BuildPlan> plan = build();
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->archive, box.dir.str() + "/given.zip");
  EXPECT_EQ(chooser.asked, 0);
}

TEST_F(BuildTest, MoveUsesTheMoveCommandOrAsksToCreateInstead) {
  inputs.archiveField = "new.zip";
  inputs.move = true;
  std::optional<BuildPlan> plan = build();
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->command.text().starts_with(*test::EntryById(types, "ZIP")->moveCmd + " '" +
                                               box.dir.str() + "/new.zip' "));
  EXPECT_TRUE(plan->move);
  // ISO has no move command: Cancel stays, OK creates.
  inputs.archiveField = "new.iso";
  desktop.answers = {Answer::Cancel, Answer::Ok};
  EXPECT_FALSE(build());
  EXPECT_EQ(lastBox(),
            "Using create instead of move; no move command given for this archive type.");
  EXPECT_EQ(desktop.boxes.back().buttons, Buttons::OkCancel);
  plan = build();
  ASSERT_TRUE(plan);
  EXPECT_TRUE(plan->command.text().starts_with(*test::EntryById(types, "ISO")->addCmd));
  EXPECT_FALSE(plan->move);
}

TEST_F(BuildTest, EditCmdRunsTheEditedLineAndAnEmptiedOneNothing) {
  inputs.archiveField = "new.zip";
  inputs.editCmd = true;
  std::string shown;
  launch.input = [&](std::string& text) {
    shown = text;
    text = "zip -j new.zip src/a.txt";
    return true;
  };
  std::optional<BuildPlan> plan = build();
  ASSERT_TRUE(plan);
  EXPECT_TRUE(shown.starts_with(*test::EntryById(types, "ZIP")->addCmd + " '" + box.dir.str() +
                                "/new.zip' '"));
  EXPECT_EQ(plan->command.text(), "zip -j new.zip src/a.txt");
  launch.input = [](std::string& text) {
    text.clear();
    return true;
  };
  EXPECT_FALSE(build());
  launch.input = nullptr;  // Cancel
  EXPECT_FALSE(build());
  EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(BuildTest, TheWholeCommandLineStaysWithinTheExecutionLimit) {
  // A full queue leaves room for the command and a name of ordinary length...
  BuildQueue full;
  const std::string dir = "/" + std::string(88, 'd');
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) names.push_back("f" + std::to_string(1000 + i) + ".t");
  QueueFiles(desktop, 0, full, dir, names);
  inputs.archiveField = "new.zip";
  std::optional<BuildPlan> plan = PrepareBuild(desktop, chooser, launch, 1, types, full, inputs);
  ASSERT_TRUE(plan);
  EXPECT_LT(plan->command.size(), kCommandBufferBytes);
  // ...and a line that would pass it, the files coming from many directories
  // with a run of the archiver each, is refused, not cut.
  BuildQueue scattered;
  for (int i = 0; i < 100; ++i)
    QueueFiles(desktop, 0, scattered, dir + std::to_string(i), {"f" + std::to_string(i)});
  inputs.archiveField = std::string(200, 'n') + ".zip";
  EXPECT_FALSE(PrepareBuild(desktop, chooser, launch, 1, types, scattered, inputs));
  EXPECT_TRUE(lastBox().starts_with("The command line would be "));
}

TEST_F(BuildTest, TheBuiltArchiveHoldsTheQueuedFiles) {
  for (const char* name : {"new.zip", "new.7z", "new.tar.gz"}) {
    inputs.archiveField = name;
    const std::optional<BuildPlan> plan = build();
    ASSERT_TRUE(plan) << name;
    int error = 0;
    const auto job = StartBuild(*plan, error);
    ASSERT_TRUE(job) << error;
    ASSERT_TRUE(test::WaitForJob(*job));
    EXPECT_EQ(job->exitCode(), 0) << name << job->progress().output();
    const std::string list = "bsdtar -tf '" + plan->archive + "' > listed.txt";
    ASSERT_EQ(std::system(list.c_str()), 0) << name;
    EXPECT_EQ(test::ReadFile(box.dir.path() / "listed.txt"), "a.txt\nb.txt\n") << name;
  }
}

// Files queued from several directories are stored one way, as the archive's
// own lister shows: by their names in the directory each was queued from, or
// with Include Directories by their paths below the directory that holds
// them all, a queued directory with its tree. Two files that would be stored
// under one name are refused.
TEST_F(BuildTest, StoredNamesAsTheRealListerShowsThem) {
  const std::string dir = box.dir.str();
  for (const char* file : {"b1/one file.txt", "b1/zwei-\xc3\xa4.txt", "b2 dir/three.txt",
                           "blob.bin", "b3/tree/in.txt"})
    box.dir.write(file, file);
  BuildQueue from;
  QueueFiles(desktop, 0, from, dir + "/b1", {"one file.txt", "zwei-\xc3\xa4.txt"});
  QueueFiles(desktop, 0, from, dir + "/b2 dir", {"three.txt"});
  QueueFiles(desktop, 0, from, dir, {"blob.bin"});
  QueueFiles(desktop, 0, from, dir + "/b3", {"tree"});
  struct Kind {
    const char* name;
    const char* lister;  // prints one stored name a line
  };
  const Kind kinds[] = {
      {"built two.zip", "unzip -Z1"},
      {"built two.7z", "7z l -ba -slt {} | sed -n 's/^Path = //p'; :"},
      {"built two.tar.gz", "tar -tzf"},
      {"built two.tar.xz", "tar -tJf"},
      // An image holds its root and every folder on the way as members.
      {"built two.iso", "bsdtar -tf {} | grep -vxE '[.]|b1|b2 dir|b3'"},
      {"built two.pax", "bsdtar -tf"}};  // no entry's extension: BSDTAR, chosen
  chooser.answer = test::EntryById(types, "BSDTAR");
  const std::string plain =
      "blob.bin\none file.txt\nthree.txt\ntree/\ntree/in.txt\nzwei-\xc3\xa4.txt\n";
  const std::string withDirs =
      "b1/one file.txt\nb1/zwei-\xc3\xa4.txt\nb2 dir/three.txt\nb3/tree/\nb3/tree/in.txt\n"
      "blob.bin\n";
  for (const bool include : {false, true})
    for (const Kind& kind : kinds) {
      inputs.archiveField = kind.name;
      inputs.includeDirectories = include;
      const std::optional<BuildPlan> plan =
          PrepareBuild(desktop, chooser, launch, 1, types, from, inputs);
      ASSERT_TRUE(plan) << kind.name << lastBox();
      int error = 0;
      const auto job = StartBuild(*plan, error);
      ASSERT_TRUE(job) << error;
      ASSERT_TRUE(test::WaitForJob(*job));
      EXPECT_EQ(job->exitCode(), 0) << kind.name << job->progress().output();
      std::string lister = kind.lister;
      const std::string archive = ShellCommand().addWord(plan->archive).text();
      if (const std::size_t at = lister.find("{}"); at != std::string::npos)
        lister.replace(at, 2, archive);
      else
        lister += " " + archive;
      ASSERT_EQ(std::system(("{ " + lister + "; } | sed 's,/$,,;/^tree$/s,$,/,;/^b3\\/tree$/s,$,/,'"
                             " | LC_ALL=C sort > listed.txt").c_str()),
                0);
      EXPECT_EQ(test::ReadFile(box.dir.path() / "listed.txt"), include ? withDirs : plain)
          << kind.name << (include ? " with directories" : "");
      if (kind.name == std::string("built two.pax")) {
        // bsdtar would store every name a second time: refused, the archive kept.
        const std::string before = test::ReadFile(plan->archive);
        const auto again = StartBuild(*plan, error);
        ASSERT_TRUE(again && test::WaitForJob(*again));
        EXPECT_NE(again->exitCode(), 0);
        EXPECT_NE(again->progress().output().find("holds a name to be added already"),
                  std::string::npos);
        EXPECT_EQ(test::ReadFile(plan->archive), before);
      }
      fs::remove(plan->archive);
    }

  box.dir.write("b2 dir/blob.bin", "another");
  QueueFiles(desktop, 0, from, dir + "/b2 dir", {"blob.bin"});
  inputs.includeDirectories = false;
  EXPECT_FALSE(PrepareBuild(desktop, chooser, launch, 1, types, from, inputs));
  EXPECT_EQ(lastBox(), "\"" + dir + "/b2 dir/blob.bin\" and \"" + dir +
                           "/blob.bin\" would be stored in the archive under the same name.  "
                           "Remove one of them, or build with Include Directories.");
}

TEST_F(BuildTest, CancelRemovesOnlyAnArchiveTheBuildWasMaking) {
  inputs.editCmd = true;
  chooser.answer = test::EntryById(types, "ZIP");
  const fs::path older = box.dir.write("older.zip", "the user's own");
  // "made" gets the extension of the archiver chosen for it, as zip adds it.
  for (const auto& [name, file] :
       {std::pair{"made", "made.zip"}, std::pair{"older.zip", "older.zip"}}) {
    inputs.archiveField = name;
    // An archiver still at work (sleeping) when the build is cancelled.
    launch.input = [file = std::string(file)](std::string& text) {
      text = "echo half >> " + file + " && echo 5% && sleep 30";
      return true;
    };
    const std::optional<BuildPlan> plan = build();
    ASSERT_TRUE(plan);
    int error = 0;
    const auto job = StartBuild(*plan, error);
    ASSERT_TRUE(job);
    for (int i = 0; i < 300 && !job->progress().progress().percent; ++i) job->poll(20);
    EXPECT_EQ(job->progress().progress().percent, 5);
    job->cancel();
  }
  EXPECT_FALSE(fs::exists(box.dir.path() / "made.zip"));
  EXPECT_TRUE(fs::exists(older));
}

TEST_F(BuildTest, MaskAddSoundsForARepeatAndFillsTheFirstEmptySlot) {
  Settings settings;
  settings.masks[0] = "*.c";
  EXPECT_FALSE(SaveBuildMask(desktop, settings, ""));
  EXPECT_FALSE(SaveBuildMask(desktop, settings, "*.C"));
  ASSERT_EQ(desktop.tones.size(), 1u);
  EXPECT_EQ(desktop.tones[0].hz, 100);
  EXPECT_TRUE(SaveBuildMask(desktop, settings, "*.h"));
  EXPECT_EQ(settings.masks[1], "*.h");
  EXPECT_TRUE(desktop.boxes.empty());
}

// Files dropped on a contents window: queued as they came and added with
// the archive's own archiver, by its name as it is.
TEST_F(BuildTest, DroppedFilesAreAddedWithTheAddCommandOrRefused) {
  const std::string dir = box.dir.str();
  box.dir.write("other/a.txt", "another a");
  box.dir.write("-n", "");
  const ArcType& zip = *test::EntryById(types, "ZIP");
  BuildInputs inputs;
  inputs.archiveField = dir + "/it's.zip";
  const auto plan = [&](const ArcType& type, const std::vector<std::string>& files) {
    BuildQueue queue;
    for (const std::string& file : files) queue.add(file);
    return PrepareBuildWith(desktop, launch, 1, type, queue, inputs);
  };
  // Each file by its name, the archiver run in its directory, as Build does.
  const std::optional<BuildPlan> added = plan(zip, {dir + "/src/a.txt", dir + "/-n"});
  ASSERT_TRUE(added);
  const std::string add = "sh -c 'f=$1 && shift && exec zip -r -y \"$f\" -- \"$@\"' zip '" + dir +
                          "/it'\\''s.zip' ";
  EXPECT_EQ(added->command.text(), add + "'./-n' && cd '" + dir + "/src' && " + add + "'a.txt'");
  EXPECT_EQ(added->directory, dir);
  EXPECT_TRUE(desktop.boxes.empty());

  EXPECT_FALSE(plan(zip, {dir + "/src/a.txt", dir + "/other/a.txt"}));
  EXPECT_TRUE(lastBox().starts_with("\"" + dir + "/other/a.txt\" and \"" + dir +
                                     "/src/a.txt\" would be stored in the archive under the "
                                     "same name."));
  ArcType noAdd = zip;
  noAdd.addCmd.reset();
  EXPECT_FALSE(plan(noAdd, {dir + "/src/a.txt"}));
  EXPECT_EQ(lastBox(), "Insufficient archiver info to perform task.");
}

}  // namespace
}  // namespace qx
