// What QX's own commands do with each archive kind it ships an entry for and
// this machine can make: List, Extract (every member, with folders), Delete
// of one member, Refresh of an edited member, Build, and Convert from the kind
// to a zip and from a zip to the kind. Each archive holds "a.txt" and
// "d/b.txt", made by the real tools; each result is checked with QX's own
// listing and extraction. Prints a Markdown table. Run by hand:
//   build/bench/kinds_table_bench
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "archiver/arc_listing.h"
#include "archiver/archiver_file.h"
#include "contents/archiver_job.h"
#include "contents/build_archive.h"
#include "contents/command_lines.h"
#include "contents/contents_commands.h"
#include "contents/contents_record.h"
#include "contents/conversion.h"
#include "platform/shell_command.h"
#include "support/archiver_chooser_double.h"
#include "support/launch_windows_double.h"
#include "support/scripted_desktop.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Kind {
  const char* id;
  const char* file;
  const char* make;  // run in a tree holding a.txt and d/b.txt; "A" is the archive
};

const Kind kKinds[] = {
    {"ZIP", "k.zip", "zip -qr A a.txt d"},
    {"7Z", "k.7z", "7z a -bd A a.txt d >/dev/null"},
    {"TAR", "k.tar", "tar -cf A a.txt d"},
    {"TAR.GZ", "k.tar.gz", "tar -czf A a.txt d"},
    {"TAR.BZ2", "k.tar.bz2", "tar -cjf A a.txt d"},
    {"TAR.XZ", "k.tar.xz", "tar -cJf A a.txt d"},
    {"TAR.ZST", "k.tar.zst", "tar --zstd -cf A a.txt d"},
    {"ARJ", "k.arj", "arj a -r -y A a.txt d/b.txt >/dev/null"},
    {"LZH", "k.lzh", "jlha a A a.txt d >/dev/null 2>&1"},
    {"CAB", "k.cab", "gcab -c A a.txt d/b.txt"},
    {"RAR", "k.rar", "python3 " QX_SOURCE_DIR "/tests/archiver/make_rar4.py A ."},
    {"ISO", "k.iso", "xorriso -as mkisofs -R -o A . 2>/dev/null"},
    {"CPIO", "k.cpio", "find a.txt d | cpio -o -H newc >A 2>/dev/null"},
    {"CPIO.BIN", "k.cpio", "find a.txt d | cpio -o -H bin >A 2>/dev/null"},
    // ar keeps no folders: its second member is "b.txt".
    {"AR", "k.a", "ar rc A a.txt d/b.txt"},
    {"XAR", "k.xar", "bsdtar --format xar -cf A a.txt d"},
    // Made with bsdtar's pax format; recognised as TAR by its signature, so
    // only Build and Convert use the BSDTAR entry itself.
    {"BSDTAR", "k.pax", "bsdtar --format pax -cf A a.txt d"},
    {"ZIP.SFX", "k.exe",
     "zip -qr k.zip a.txt d && cat /usr/bin/unzipsfx k.zip >k.exe && zip -qA k.exe && rm k.zip && "
     "mv k.exe A"},
    {"7Z.SFX", "k.exe", "7z a -bd -sfx/usr/lib/p7zip/7zCon.sfx A a.txt d >/dev/null"},
};

std::string Word(const std::string& text) { return qx::ShellCommand().addWord(text).text(); }

class Kinds {
 public:
  Kinds() {
    fs::copy_file(QX_SHIPPED_ARCHIVERS, box_.dir.path() / "ARCHIVER.BB2");
    box_.env.set("DPATH", box_.dir.str());
    box_.env.set("LC_ALL", "C.UTF-8");
    desktop_.quitAfterPumps = 1200;
    qx::LoadArchivers(types_, desktop_);
    box_.dir.write("tree/a.txt", "alpha\n");
    box_.dir.write("tree/d/b.txt", "beta\n");
    settings_.useForeground = false;
    settings_.confirmDelete = false;
    settings_.confirmConvert = false;
  }

  const qx::ArcType* entry(const std::string& id) const {
    for (const qx::ArcType& t : types_.entries)
      if (t.id == id) return &t;
    return nullptr;
  }

  // A fresh archive of the kind in a directory of its own; empty when it could not be made.
  std::string make(const Kind& k, const std::string& dir) {
    const fs::path place = box_.dir.path() / dir;
    fs::create_directories(place);
    std::string command = k.make;
    const std::string archive = (place / k.file).string();
    command.replace(command.rfind('A'), 1, Word(archive));
    const std::string line = "cd " + Word((box_.dir.path() / "tree").string()) + " && " + command;
    return std::system(line.c_str()) == 0 && fs::exists(archive) ? archive : std::string();
  }

  // Lists `archive` into a fresh record, as opening it in a contents window does.
  bool list(const std::string& archive, const std::string& dir) {
    record_ = qx::ContentsRecord();
    const fs::path place = box_.dir.path() / dir;
    fs::create_directories(place / "work/Z$.1");
    fs::create_directories(place / "out");
    record_.windowDir = (place / "work/Z$.1").string();
    record_.extractDir = (place / "out").string();
    record_.archivePath = archive;
    qx::ListingContext context{types_, desktop_, noEditor_};
    auto listing = qx::ListArchive(context, archive, (place / "work").string());
    if (!listing) return false;
    record_.entries = std::move(listing->entries);
    record_.arcType = *listing->type;
    return true;
  }

  // How many rows name `name` (a name that is not exact counts as none).
  int rows(const std::string& name) const {
    int n = 0;
    for (const qx::ArcEntry e : record_.entries) n += e.exact && e.name == name;
    return n;
  }
  std::optional<std::size_t> find(const std::string& name) const {
    for (std::size_t i = 0; i < record_.entries.size(); ++i)
      if (record_.entries[i].exact && record_.entries[i].name == name) return i;
    return std::nullopt;
  }

  // The text of the first box shown since the last call, or `otherwise`.
  std::string said(const std::string& otherwise) {
    std::string text = desktop_.boxes.empty() ? otherwise : desktop_.boxes.front().text;
    desktop_.boxes.clear();
    const std::size_t line = text.find('\n');
    if (line != std::string::npos) text.resize(line);
    return text;
  }

  std::string read(const fs::path& path) const {
    return fs::exists(path) ? qx::test::ReadFile(path) : std::string("(missing)");
  }

  // The stored name of d/b.txt in an archive of the kind.
  static std::string second(const Kind& k) {
    return k.id == std::string("AR") ? "b.txt" : "d/b.txt";
  }

  std::string listCell(const Kind& k) {
    const std::string archive = make(k, std::string("l-") + k.id);
    if (archive.empty()) return "cannot make";
    if (!list(archive, std::string("l-") + k.id)) return "fails: " + said("no listing");
    if (rows("a.txt") != 1 || rows(second(k)) != 1) return "fails: names not listed exactly";
    return "ok";
  }

  // A fresh archive of the kind in `dir`, listed into the record, and the
  // member `name` found exactly; the archive, or empty after `why`.
  std::string listedWith(const Kind& k, const std::string& dir, const std::string& name,
                         std::optional<std::size_t>& index, std::string& why) {
    const std::string archive = make(k, dir);
    if (archive.empty() || !list(archive, dir)) return why = "cannot list", std::string();
    index = find(name);
    if (!index) return why = "no exact " + name, std::string();
    return archive;
  }

  std::string extractCell(const Kind& k) {
    const std::string dir = std::string("x-") + k.id;
    std::optional<std::size_t> index;
    std::string why;
    if (listedWith(k, dir, "a.txt", index, why).empty()) return why;
    record_.marked.clear();
    for (std::size_t i = 0; i < record_.entries.size(); ++i) record_.marked.push_back(i);
    qx::ExtractMarked(record_, desktop_, settings_, 1, true);
    const fs::path out = record_.extractDir;
    if (read(out / "a.txt") != "alpha\n" || read(out / second(k)) != "beta\n")
      return "fails: " + said("wrong bytes");
    return "ok";
  }

  std::string deleteCell(const Kind& k) {
    if (qx::CommandMissing(entry(k.id)->deleteCmd)) return "none";
    const std::string dir = std::string("d-") + k.id;
    std::optional<std::size_t> a;
    std::string why;
    const std::string archive = listedWith(k, dir, "a.txt", a, why);
    if (archive.empty()) return why;
    record_.marked = {*a};
    if (!qx::DeleteMarked(record_, desktop_, settings_, 1)) return "fails: " + said("refused");
    if (!list(archive, dir) || rows("a.txt") != 0 || rows(second(k)) != 1)
      return "fails: " + said("wrong members left");
    return "ok";
  }

  std::string refreshCell(const Kind& k) {
    if (qx::CommandMissing(entry(k.id)->addCmd)) return "none";
    const std::string dir = std::string("r-") + k.id;
    std::optional<std::size_t> b;
    std::string why;
    const std::string archive = listedWith(k, dir, second(k), b, why);
    if (archive.empty()) return why;
    record_.current = *b;
    const std::optional<std::string> copy = qx::FetchCurrent(record_, desktop_, 1);
    if (!copy) return "fails: " + said("not viewed");
    qx::MarkCurrentEdited(record_);
    box_.dir.write(fs::relative(*copy, box_.dir.path()).string(), "changed\n");
    fs::last_write_time(*copy, fs::last_write_time(*copy) + std::chrono::seconds(5));
    if (!qx::RefreshEdited(record_, desktop_, 1)) return "fails: " + said("refused");
    if (!list(archive, dir)) return "fails: " + said("no listing after");
    if (rows(second(k)) != 1) return "fails: " + std::to_string(rows(second(k))) + " copies";
    const auto again = find(second(k));
    record_.current = *again;
    const std::optional<std::string> after = qx::FetchCurrent(record_, desktop_, 1);
    if (!after || read(*after) != "changed\n") return "fails: " + said("old bytes");
    return "ok";
  }

  std::string buildCell(const Kind& k) {
    const qx::ArcType* type = entry(k.id);
    if (qx::CommandMissing(type->addCmd)) return "none";
    const fs::path place = box_.dir.path() / (std::string("b-") + k.id);
    fs::create_directories(place);
    chooser_.answer = type;
    // From one directory, folders included: one run of the archiver.
    qx::BuildQueue queue;
    qx::QueueFiles(desktop_, 1, queue, (box_.dir.path() / "tree").string(), {"a.txt", "d"});
    qx::BuildInputs inputs;
    inputs.includeDirectories = true;
    inputs.directory = place.string();
    inputs.archiveField = (place / k.file).string();
    const auto plan = qx::PrepareBuild(desktop_, chooser_, launch_, 1, types_, queue, inputs);
    if (!plan) return "fails: " + said("refused");
    int error = 0;
    const auto job = qx::StartBuild(*plan, error);
    if (!job || !qx::test::WaitForJob(*job, 120) || job->exitCode() != 0)
      return "fails: exit " + std::to_string(job ? job->exitCode() : -1);
    if (!list(plan->archive, std::string("b-") + k.id) || rows("a.txt") != 1 ||
        rows(second(k)) != 1)
      return "fails: " + said("names not stored");
    return "ok";
  }

  // Converts `archive` of `source` with `target` chosen; the new archive's listing.
  std::string convert(const std::string& archive, const qx::ArcType& source,
                      const qx::ArcType& target, const std::string& dir) {
    if (!list(archive, dir)) return "cannot list";
    chooser_.answer = &target;
    qx::ConversionStart started = qx::ConvertArchive(desktop_, chooser_, 1, archive, source,
                                                      record_.entries, types_, settings_);
    if (!started.job) return "fails: " + said("not started");
    if (!qx::test::WaitForJob(*started.job, 120) || started.job->exitCode() != 0)
      return "fails: exit " + std::to_string(started.job->exitCode());
    std::string made;
    for (const auto& e : fs::directory_iterator(fs::path(archive).parent_path())) {
      if (e.path() == archive || !e.is_regular_file()) continue;
      made += " " + e.path().filename().string();
      if (!list(e.path().string(), dir + "/l")) continue;
      if (rows("a.txt") == 1 && (rows("d/b.txt") == 1 || record_.arcType.id == "AR")) return "ok";
      if (rows("a.txt") == 1 && rows("b.txt") == 1) return "ok (flat)";
    }
    made += fs::exists(archive) ? " (source kept)" : " (source gone)";
    return "fails: " + said("names not kept in" + made);
  }

  // The other side of a conversion: a zip, or a 7z for a zip.
  static const Kind& partner(const Kind& k) { return kKinds[k.id == std::string("ZIP") ? 1 : 0]; }

  std::string convertFromCell(const Kind& k) {
    const std::string dir = std::string("cf-") + k.id;
    const std::string archive = make(k, dir);
    if (archive.empty()) return "cannot make";
    return convert(archive, *entry(k.id), *entry(partner(k).id), dir);
  }

  std::string convertToCell(const Kind& k) {
    if (qx::CommandMissing(entry(k.id)->addCmd) && qx::CommandMissing(entry(k.id)->moveCmd))
      return "none";
    const std::string dir = std::string("ct-") + k.id;
    const std::string archive = make(partner(k), dir);
    if (archive.empty()) return "cannot make";
    return convert(archive, *entry(partner(k).id), *entry(k.id), dir);
  }

 private:
  qx::test::Sandbox box_;
  qx::test::ScriptedDesktop desktop_;
  qx::ArchiverDetails noEditor_;
  qx::ArcTypeList types_;
  qx::Settings settings_;
  qx::test::ArchiverChooserDouble chooser_;
  qx::test::LaunchWindowsDouble launch_;
  qx::ContentsRecord record_;
};

}  // namespace

int main() {
  Kinds kinds;
  std::printf("| kind | list | extract | delete | refresh | build | convert from | convert to |\n"
              "|---|---|---|---|---|---|---|---|\n");
  for (const Kind& k : kKinds) {
    if (!kinds.entry(k.id)) continue;
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s |\n", k.id, kinds.listCell(k).c_str(),
                kinds.extractCell(k).c_str(), kinds.deleteCell(k).c_str(),
                kinds.refreshCell(k).c_str(), kinds.buildCell(k).c_str(),
                kinds.convertFromCell(k).c_str(), kinds.convertToCell(k).c_str());
    std::fflush(stdout);
  }
  return 0;
}
