// Convert: the names and script it writes, the checks before anything is
// made, and real conversions run to their end.
#include "contents/conversion.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "archiver/shipped_archivers.h"
#include "contents/command_lines.h"
#include "contents/ended_jobs.h"
#include "platform/shell_command.h"
#include "support/arc_entries.h"
#include "support/archiver_chooser_double.h"
#include "support/child_process.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

ArcType Lzh() {
  ArcType lzh;
  lzh.id = "LZH";
  lzh.extension = "lzh";
  lzh.addCmd = "lha a";
  lzh.moveCmd = "lha m";
  return lzh;
}

ArcType TarGz() {
  ArcType tar = Lzh();
  tar.id = "TAR.GZ";
  tar.extension = "gz";
  return tar;
}

TEST(ConversionNamesTest, TheNewArchiveTakesTheNewExtension) {
  ArcType noExtension = Lzh();
  noExtension.extension.reset();
  struct Case {
    const char* path;
    const ArcType& target;
    const char* directory;
    const char* base;
    const char* newArchive;
  };
  for (const Case& c :
       {Case{"/arc/OLD.zip", Lzh(), "/arc/", "OLD", "/arc/OLD.lzh"},
        Case{"/arc/my.old.tar.gz", Lzh(), "/arc/", "my.old", "/arc/my.old.lzh"},
        Case{"/arc/x.TAR", Lzh(), "/arc/", "x", "/arc/x.lzh"},
        Case{"/arc/x.zip", TarGz(), "/arc/", "x", "/arc/x.tar.gz"},
        Case{"/arc.d/OLD", Lzh(), "/arc.d/", "OLD", "/arc.d/OLD.lzh"},
        Case{"OLD.zip", noExtension, "", "OLD", "OLD"}}) {
    const ConversionNames names = NamesForConversion(c.path, c.target);
    EXPECT_EQ(names.directoryPart, c.directory) << c.path;
    EXPECT_EQ(names.baseName, c.base) << c.path;
    EXPECT_EQ(names.newArchive, c.newArchive) << c.path;
  }
}

TEST(ConversionScriptTest, ToLzhTheStepsAndBranchesInOrderWithEveryPathQuoted) {
  ArcType zip;
  zip.id = "ZIP";
  zip.extractCmd = "unzip -o -j --";
  const ConversionFiles files = FilesForConversion("/c/jobs", 1);
  EXPECT_EQ(files.directory, "/c/jobs/CV1.$");
  EXPECT_EQ(files.script, "/c/jobs/AT$$1.sh");
  const std::string script = ConversionScript(files, "/arc/it's OLD.zip", zip, Lzh(), {});
  const std::vector<std::string> steps = {
      "cd '/c/jobs/CV1.$' || exit 1\n",
      "unzip -o -j -- '/arc/it'\\''s OLD.zip'\n",
      "if [ $? -ge 1 ]; then ok=no\n",
      "find . -mindepth 1 -type d -empty -delete\n",
      "find . -mindepth 1 -maxdepth 1 -printf '%P\\0' | xargs -0 sh -c 'lha a '",
      "if [ \"$ok\" = no ]; then\n  rm -f -- '/arc/it'\\''s OLD.lzh'\n",
      "else\n  rm -f -- '/arc/it'\\''s OLD.zip'\n",
      "rm -rf -- '/c/jobs/CV1.$'\n",
      "rm -f -- '/c/jobs/AT$$1.sh'\n"};
  std::size_t at = 0;
  for (const std::string& step : steps) {
    const std::size_t found = script.find(step, at);
    ASSERT_NE(found, std::string::npos) << step << "\nin\n" << script;
    at = found + step.size();
  }
  // Without an extension the partial archive is left alone.
  ArcType noExtension = Lzh();
  noExtension.extension.reset();
  const std::string kept = ConversionScript(files, "/arc/OLD.zip", zip, noExtension, {});
  EXPECT_EQ(kept.find("  rm -f -- '/arc/OLD'\n"), std::string::npos);
  EXPECT_NE(kept.find(": # no extension"), std::string::npos);
  // A line break in a name stays inside its quoted word, never in a comment,
  // where the rest of the name would become a command of its own.
  const std::string broken =
      ConversionScript(files, "/arc/x\ntouch pwned\n.zip", zip, Lzh(), {});
  for (std::size_t at = broken.find("\ntouch pwned"); at != std::string::npos;
       at = broken.find("\ntouch pwned", at + 1)) {
    const std::size_t lineStart = broken.rfind('\n', at - 1) + 1;
    EXPECT_EQ(broken.substr(lineStart, at - lineStart).find('#'), std::string::npos) << broken;
  }
}

// Conversions of real archives with the shipped archivers.
class ConvertTest : public ::testing::Test {
 protected:
  ConvertTest() {
    test::UseShippedArchivers(box);
    EXPECT_EQ(LoadArchivers(types, desktop), 0);
    ConversionNumber() = 0;
    settings.confirmConvert = false;
    chooser.answer = test::EntryById(types, "7Z");
  }

  // A zip of a.txt and b.txt.
  std::string makeZip(const std::string& name) {
    box.dir.write("tree/a.txt", "alpha");
    box.dir.write("tree/b.txt", "beta");
    const std::string archive = (box.dir.path() / name).string();
    const std::string make =
        "cd tree && zip -q " + ShellCommand().addWord(archive).text() + " a.txt b.txt";
    EXPECT_EQ(std::system(make.c_str()), 0);
    return archive;
  }

  ConversionStart convert(const std::string& archive, const ArcType& source,
                          const ArcEntryList& entries = test::EntriesNamed({"a.txt", "b.txt"})) {
    return ConvertArchive(desktop, chooser, 1, archive, source, entries, types, settings);
  }

  test::Sandbox box;
  test::ScriptedDesktop desktop;
  test::ArchiverChooserDouble chooser;
  ArcTypeList types;
  Settings settings;
};

// One after the other, each conversion takes the first free number, 1, as
// the one before left nothing behind.
TEST_F(ConvertTest, TwoConversionsOneAfterTheOtherTakeNumberOneAndCleanUpAfterThemselves) {
  const ArcType& zip = *test::EntryById(types, "ZIP");
  for (long n : {1L, 2L}) {
    // Every path enters the script quoted, whatever it holds.
    const std::string base = "it's $(old)\ntouch pwned\n" + std::to_string(n);
    const std::string archive = makeZip(base + ".zip");
    ConversionStart start = convert(archive, zip);
    ASSERT_TRUE(start.job) << (desktop.boxes.empty() ? "" : desktop.boxes.back().text);
    EXPECT_TRUE(start.closeWindow);
    EXPECT_EQ(ConversionNumber(), 1);
    const ConversionFiles files = FilesForConversion(*JobDirectory(), 1);
    ASSERT_TRUE(test::WaitForJob(*start.job));
    EXPECT_EQ(start.job->exitCode(), 0) << start.job->progress().output();
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_EQ(start.newArchive, (box.dir.path() / (base + ".7z")).string());
    const std::string list =
        "7z l " + ShellCommand().addWord(start.newArchive).text() + " > listed.txt";
    ASSERT_EQ(std::system(list.c_str()), 0);
    const std::string listed = test::ReadFile(box.dir.path() / "listed.txt");
    EXPECT_NE(listed.find("a.txt"), std::string::npos);
    EXPECT_NE(listed.find("b.txt"), std::string::npos);
    EXPECT_FALSE(fs::exists(files.directory));
    EXPECT_FALSE(fs::exists(files.script));
    EXPECT_TRUE(fs::is_empty(*JobDirectory()));
    // One line per file came through as the progress.
    EXPECT_GE(start.job->progress().progress().lines, 2u);
  }
}

TEST_F(ConvertTest, AFailingArchiverLeavesTheOriginalUntouched) {
  // The move makes a partial archive and fails; the extraction of a
  // damaged archive fails before anything is made.
  ArcType failing = Lzh();
  failing.id = "FAILING";
  failing.addCmd.reset();  // the move command stands in
  failing.moveCmd = "sh -c 'echo partial > \"$1\"; exit 2' failing";
  chooser.answer = &failing;
  const ArcType& zip = *test::EntryById(types, "ZIP");
  const std::string archive = makeZip("old.zip");
  const std::string bytes = test::ReadFile(archive);
  ConversionStart start = convert(archive, zip);
  ASSERT_TRUE(start.job);
  ASSERT_TRUE(test::WaitForJob(*start.job));
  EXPECT_NE(start.job->exitCode(), 0);
  EXPECT_EQ(test::ReadFile(archive), bytes);
  EXPECT_FALSE(fs::exists(box.dir.path() / "old.lzh"));
  EXPECT_FALSE(fs::exists(FilesForConversion(*JobDirectory(), 1).directory));

  chooser.answer = test::EntryById(types, "7Z");
  const fs::path damaged = box.dir.write("damaged.zip", "PK\3\4 not really a zip");
  start = convert(damaged.string(), zip);
  ASSERT_TRUE(start.job);
  ASSERT_TRUE(test::WaitForJob(*start.job));
  EXPECT_NE(start.job->exitCode(), 0);
  EXPECT_EQ(test::ReadFile(damaged), "PK\3\4 not really a zip");
  EXPECT_FALSE(fs::exists(box.dir.path() / "damaged.7z"));
}

// A target without an extension whose archiver adds its own (zip makes
// "old.zip" of "old") writes into the old archive: it is kept, not erased,
// and the conversion fails.
TEST_F(ConvertTest, AnArchiverWritingIntoTheOldArchiveDoesNotLoseIt) {
  chooser.answer = test::EntryById(types, "ZIP.SFX");
  const std::string archive = makeZip("old.zip");
  ConversionStart start = convert(archive, *test::EntryById(types, "ZIP"));
  ASSERT_TRUE(start.job);
  ASSERT_TRUE(test::WaitForJob(*start.job));
  EXPECT_NE(start.job->exitCode(), 0);
  ASSERT_TRUE(fs::exists(archive));
  const std::string listed = "unzip -Z1 " + ShellCommand().addWord(archive).text() + " | grep -q .";
  EXPECT_EQ(std::system(listed.c_str()), 0);
}

TEST_F(ConvertTest, RefusalsBeforeAnythingIsMade) {
  const ArcType& zip = *test::EntryById(types, "ZIP");
  const std::string archive = makeZip("old.zip");
  ArcType noExtract = zip;
  noExtract.extractCmd.reset();
  settings.confirmConvert = true;
  desktop.answers = {Answer::No};
  struct Step {
    const ArcType& source;
    const ArcType* target;
    const char* said;  // the message, or "" for the tone or silence
  };
  for (const Step& s :
       {Step{noExtract, nullptr, "Insufficient archiver info to perform task."},
        Step{zip, nullptr, "Conversion runs on its own"},
        Step{zip, test::EntryById(types, "LZH"), "Insufficient archiver info to perform task."},
        Step{zip, &zip, ""}}) {
    if (s.target) {
      settings.confirmConvert = false;
      chooser.answer = s.target;
    }
    const std::size_t boxes = desktop.boxes.size();
    const ConversionStart start = convert(archive, s.source);
    EXPECT_FALSE(start.job);
    EXPECT_FALSE(start.closeWindow);
    if (*s.said) {
      ASSERT_EQ(desktop.boxes.size(), boxes + 1);
      EXPECT_TRUE(desktop.boxes.back().text.starts_with(s.said)) << desktop.boxes.back().text;
    } else {
      EXPECT_EQ(desktop.boxes.size(), boxes);
      ASSERT_EQ(desktop.tones.size(), 1u);
      EXPECT_EQ(desktop.tones[0].hz, 100);
    }
  }
  EXPECT_EQ(ConversionNumber(), 0);
  EXPECT_FALSE(fs::exists(FilesForConversion(*JobDirectory(), 1).directory));
}

TEST_F(ConvertTest, MembersThatShareAFileNameAreNotConvertedWithoutFolders) {
  // Without their folders one would overwrite the other, and the old archive
  // would go.
  ArcType flat = *test::EntryById(types, "7Z");
  flat.id = "FLAT";
  flat.extractDirsCmd.reset();
  chooser.answer = &flat;
  box.dir.write("tree/a/x.txt", "first");
  box.dir.write("tree/b/x.txt", "second");
  const std::string archive = (box.dir.path() / "two.zip").string();
  ASSERT_EQ(std::system(("cd tree && zip -q -r " + ShellCommand().addWord(archive).text() +
                         " a b").c_str()),
            0);
  const ConversionStart start = convert(archive, *test::EntryById(types, "ZIP"),
                                        test::EntriesNamed({"a/", "a/x.txt", "b/", "b/x.txt"}));
  EXPECT_FALSE(start.job);
  EXPECT_FALSE(start.closeWindow);
  ASSERT_FALSE(desktop.boxes.empty());
  EXPECT_EQ(desktop.boxes.back().text,
            "More than one member is named \"x.txt\" without its folders: converted, only one "
            "would be kept.  Nothing was converted.");
  EXPECT_TRUE(fs::exists(archive));
  EXPECT_FALSE(fs::exists(box.dir.path() / "two.7z"));
}

TEST_F(ConvertTest, AnExistingNewArchiveStopsItALeftOverDirectoryTakesTheNextNumber) {
  const ArcType& zip = *test::EntryById(types, "ZIP");
  const std::string archive = makeZip("old.zip");
  const fs::path taken = box.dir.write("old.7z", "someone else's");
  EXPECT_FALSE(convert(archive, zip).job);
  EXPECT_EQ(desktop.boxes.back().text,
            "\"" + taken.string() + "\" exists already.  Nothing was converted.");
  EXPECT_EQ(test::ReadFile(taken), "someone else's");
  EXPECT_EQ(ConversionNumber(), 0);
  fs::remove(taken);

  // What a conversion of a QX killed part way left (or another QX's running
  // one) does not block the next: it takes the first free number.
  const std::string leftover = FilesForConversion(*JobDirectory(), 1).directory;
  fs::create_directory(leftover);
  fs::create_directory(FilesForConversion(*JobDirectory(), 2).directory);
  const ConversionStart start = convert(archive, zip);
  ASSERT_TRUE(start.job) << (desktop.boxes.empty() ? "" : desktop.boxes.back().text);
  EXPECT_EQ(ConversionNumber(), 3);
  ASSERT_TRUE(test::WaitForJob(*start.job));
  EXPECT_EQ(start.job->exitCode(), 0) << start.job->progress().output();
  EXPECT_TRUE(fs::exists(leftover));
  EXPECT_FALSE(fs::exists(FilesForConversion(*JobDirectory(), 3).directory));
}

// Bytes that do not compress, so that the archivers take a while.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// QX killed outright at each stage of a conversion, twenty times: once the
// archivers it left have ended, the next start removes everything the
// conversion made in the job directory, and the archive is whole, as the old
// one or the new one (both when the kill came between the two), never half.
TEST_F(ConvertTest, KilledAtAnyStageTheNextStartFindsAWholeArchiveAndNoLitter) {
  const ArcType& zip = *test::EntryById(types, "ZIP");
  box.dir.write("tree/a.bin", Noise(3 << 20, 1));
  box.dir.write("tree/b.bin", Noise(3 << 20, 2));
  const std::string jobs = *JobDirectory();
  const fs::path oldArchive = box.dir.path() / "old.zip";
  const fs::path newArchive = box.dir.path() / "old.7z";
  const ConversionFiles first = FilesForConversion(jobs, 1);
  // The stage the kill waits for: at once, the script there, members being
  // extracted, the new archive begun, the old one removed.
  const std::function<bool()> stages[] = {
      [] { return true; },
      [&] { return fs::exists(first.script); },
      [&] { return fs::exists(first.directory + "/a.bin"); },
      [&] { return fs::exists(newArchive); },
      [&] { return !fs::exists(oldArchive); }};
  for (int round = 0; round < 20; ++round) {
    fs::remove(oldArchive);
    fs::remove(newArchive);
    ASSERT_EQ(std::system("cd tree && zip -q -0 ../old.zip a.bin b.bin"), 0);
    const pid_t qx = test::StartChild([&] {
      ConversionStart start = convert(oldArchive.string(), zip,
                                      test::EntriesNamed({"a.bin", "b.bin"}));
      if (start.job) test::WaitForJob(*start.job);
    });
    // A whole conversion on a loaded machine may take longer than the usual bound.
    EXPECT_TRUE(test::WaitUntil(stages[round % 5], std::chrono::seconds(60))) << "round " << round;
    kill(qx, SIGKILL);
    test::WaitChild(qx);
    // The next start, once what the killed QX started has ended.
    EXPECT_TRUE(test::WaitUntil([&] {
      RemoveEndedJobFiles(jobs);
      return fs::is_empty(jobs);
    })) << "round " << round;
    const bool oldThere = fs::exists(oldArchive);
    const bool newThere = fs::exists(newArchive);
    EXPECT_TRUE(oldThere || newThere) << "round " << round;
    if (oldThere) EXPECT_EQ(std::system("unzip -tqq old.zip"), 0) << "round " << round;
    if (newThere)
      EXPECT_EQ(std::system("7z t old.7z >/dev/null 2>&1"), 0) << "round " << round;
  }
}

// Between the kinds users meet most, a conversion keeps every folder and every
// byte, adds no folder of its own, and names the new archive without the old
// extension; the old archive goes unless the user keeps it.
TEST_F(ConvertTest, EveryPairKeepsFoldersAndBytes) {
  const std::vector<std::pair<std::string, std::string>> kinds = {
      {"ZIP", "zip"}, {"7Z", "7z"}, {"TAR.GZ", "tar.gz"}, {"TAR.XZ", "tar.xz"}};
  std::string binary;
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 251);
  box.dir.write("tree/a/b/c/deep.txt", "deep");
  box.dir.write("tree/top file.txt", "top");
  box.dir.write("tree/bin/blob", binary);
  fs::create_directories(box.dir.path() / "tree/empty");
  const std::vector<std::string> tree = test::TreeUnder(box.dir.path() / "tree");
  const auto make = [&](const std::string& id, const std::string& archive) {
    const ArcType& type = *test::EntryById(types, id);
    return "cd tree && " +
           ArchiverCommand(*type.addCmd, archive, {"a", "bin", "empty", "top file.txt"}).text() +
           " >/dev/null";
  };
  for (const auto& [from, fromExt] : kinds)
    for (const auto& [to, toExt] : kinds) {
      if (from == to) continue;
      const std::string old = (box.dir.path() / ("x." + fromExt)).string();
      ASSERT_EQ(std::system(make(from, old).c_str()), 0) << from;
      settings.keepConvertedArchive = from == "ZIP";
      chooser.answer = test::EntryById(types, to);
      ConversionStart start = convert(old, *test::EntryById(types, from));
      ASSERT_TRUE(start.job) << from << " " << to;
      ASSERT_TRUE(test::WaitForJob(*start.job));
      EXPECT_EQ(start.job->exitCode(), 0) << start.job->progress().output();
      EXPECT_EQ(start.newArchive, (box.dir.path() / ("x." + toExt)).string());
      EXPECT_EQ(fs::exists(old), settings.keepConvertedArchive) << from << " " << to;
      EXPECT_EQ(start.closeWindow, !settings.keepConvertedArchive);
      const fs::path out = box.dir.path() / ("out-" + from + "-" + to);
      fs::create_directories(out);
      const std::string unpack = "bsdtar -xf " + ShellCommand().addWord(start.newArchive).text() +
                                 " -C " + ShellCommand().addWord(out.string()).text();
      ASSERT_EQ(std::system(unpack.c_str()), 0) << from << " " << to;
      EXPECT_EQ(test::TreeUnder(out), tree) << from << " " << to;
      EXPECT_EQ(test::ReadFile(out / "bin/blob"), binary) << from << " " << to;
      fs::remove(start.newArchive);
      fs::remove(old);
    }
}

// An archiver that cannot keep folders gets every member under its file name
// alone: no folder entries of its own, and links pointing where they did.
TEST_F(ConvertTest, FlattenedNoFolderEntriesAndLinkTargetsAsStored) {
  box.dir.write("tree/a/b/deep.txt", "deep");
  fs::create_symlink("/etc/hostname", box.dir.path() / "tree/a/l_abs");
  fs::create_symlink("../outside.txt", box.dir.path() / "tree/a/b/up");
  const std::string archive = (box.dir.path() / "x.tar.gz").string();
  ASSERT_EQ(std::system(("cd tree && tar -czf " + ShellCommand().addWord(archive).text() + " a")
                            .c_str()),
            0);
  ArcType flat = *test::EntryById(types, "ZIP");
  flat.id = "FLAT";
  flat.extractDirsCmd.reset();
  chooser.answer = &flat;
  ConversionStart start = convert(archive, *test::EntryById(types, "TAR.GZ"),
                                  test::EntriesNamed({"a/", "a/b/", "a/b/deep.txt", "a/l_abs",
                                                      "a/b/up"}));
  ASSERT_TRUE(start.job) << (desktop.boxes.empty() ? "" : desktop.boxes.back().text);
  ASSERT_TRUE(test::WaitForJob(*start.job));
  EXPECT_EQ(start.job->exitCode(), 0) << start.job->progress().output();
  // bsdtar's long listing: eight fields, then the name and any link's target.
  const std::string list = "bsdtar -tvf " + ShellCommand().addWord(start.newArchive).text() +
                           " | sed -E 's/^([^ ]+ +){8}//' | LC_ALL=C sort > l.txt";
  ASSERT_EQ(std::system(list.c_str()), 0);
  EXPECT_EQ(test::ReadFile(box.dir.path() / "l.txt"),
            "deep.txt\nl_abs -> /etc/hostname\nup -> ../outside.txt\n");
}

}  // namespace
}  // namespace qx
