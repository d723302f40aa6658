#include "contents/archive_batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "archiver/batch_session.h"
#include "contents/archiver_job.h"
#include "contents/build_archive.h"
#include "contents/command_lines.h"
#include "contents/contents_commands.h"
#include "contents/conversion.h"
#include "frame/case_fold.h"
#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "launch/program_check.h"
#include "platform/command_processor.h"
#include "platform/file_descriptor.h"
#include "platform/write_all.h"

namespace qx {

namespace {

// A batch run opens no window: no dialog is ever wanted of these.
class NoLaunchWindows : public LaunchWindows {
 public:
  void openBuiltInViewer(WindowId, const std::string&, bool) override {}
  bool askProgramInputs(WindowId, std::string&, LaunchFlags&) override { return false; }
  bool askProgramInput(WindowId, std::string&) override { return false; }
};

// Select Archiver answered by the command line.
class NamedArchiver : public ArchiverChooser {
 public:
  explicit NamedArchiver(const ArcType& type) : type_(type) {}
  bool chooseArchiver(WindowId, const ArcTypeList&, const ArcType*& choice) override {
    choice = &type_;
    return true;
  }

 private:
  const ArcType& type_;
};

void SayFileError(const std::string& file, int error) {
  std::fprintf(stderr, "qx: %s: %s\n", file.c_str(), std::strerror(error));
}

// `name` made absolute without the "/" that may end it: the build takes the
// text after the last "/" as the name to store.
std::string FullName(const std::string& name) {
  std::string full = AbsoluteName(name);
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  return full;
}

// Whether `name` is `folder` itself or lies below it.
bool InFolder(std::string_view name, std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  if (folder.empty()) return false;
  return name.starts_with(folder) &&
         (name.size() == folder.size() || name[folder.size()] == '/' || folder.back() == '/');
}

// The members that `wanted` names, in the archive's order: each by its whole
// name, a folder with what lies below it. Every member when nothing is named.
// None after saying which names the archive does not hold.
std::optional<std::vector<std::size_t>> NamedMembers(const ArcEntryList& entries,
                                                     const std::vector<std::string>& wanted,
                                                     const std::string& archive) {
  std::vector<bool> chosen(entries.size(), wanted.empty());
  bool allFound = true;
  for (const std::string& name : wanted) {
    bool found = false;
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].name == name || InFolder(entries[i].name, name)) chosen[i] = found = true;
    if (!found)
      std::fprintf(stderr, "qx: %s: no member named \"%s\"\n", archive.c_str(), name.c_str());
    allFound = allFound && found;
  }
  if (!allFound) return std::nullopt;
  std::vector<std::size_t> marked;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (chosen[i]) marked.push_back(i);
  return marked;
}

void CopyToStandardError(const std::string& path) {
  const UniqueFd file = OpenForReading(path);
  constexpr std::size_t kChunk = 65536;
  for (std::uint64_t at = 0; file.valid();) {
    const std::optional<std::string> chunk = ReadAt(file.get(), at, kChunk);
    if (!chunk || chunk->empty() || !WriteAll(STDERR_FILENO, *chunk)) return;
    at += chunk->size();
  }
}

// Runs `line` in the work directory, waited for, and hands the archiver's
// messages on to standard error.
int RunToStandardError(BatchSession& session, ShellCommand line) {
  if (!CommandFits(session.desktop, kDesktopWindow, line)) return kBatchFailed;
  line.addUserText("2>&1");
  const std::string output = session.workDirectory() + "/archiver.out";
  const CommandRun run = RunCommandProcessor(line, output, session.desktop,
                                             session.workDirectory());
  if (!run.started) {
    std::fprintf(stderr, "qx: can't start %s: %s\n", CommandProcessor().c_str(),
                 std::strerror(run.error));
    return kBatchFailed;
  }
  CopyToStandardError(output);
  return run.exitCode == 0 ? kBatchDone : kBatchFailed;
}

// Waits for a build or conversion to end and hands its messages on to
// standard error.
int AwaitJob(std::unique_ptr<ArchiverJob> job, int error) {
  if (!job) {
    std::fprintf(stderr, "qx: can't start the archiver: %s\n", std::strerror(error));
    return kBatchFailed;
  }
  while (!job->poll(250)) {
  }
  WriteAll(STDERR_FILENO, job->progress().output());
  return job->exitCode() == 0 ? kBatchDone : kBatchFailed;
}

// The entry for an archive that is not there yet: the first whose extension
// its name has, as Build Archive picks it.
const ArcType* ArchiverForNewArchive(const BatchSession& session, const std::string& archive) {
  const ArcType* type = ArchiverForName(session.archivers, archive);
  if (!type)
    std::fprintf(stderr,
                 "qx: %s: no archiver of ARCHIVER.BB2 has the extension of that name\n",
                 archive.c_str());
  return type;
}

const ArcType* ArchiverNamed(const ArcTypeList& list, const std::string& id) {
  for (const ArcType& type : list.entries)
    if (EqualNoCase(type.id, id)) return &type;
  return nullptr;
}

}  // namespace

int RunExtractBatch(const std::string& archive, const std::vector<std::string>& members,
                    const std::string& directory) {
  BatchSession session;
  if (const int code = session.open()) return code;
  ContentsRecord record;
  record.archivePath = AbsoluteName(archive);
  std::optional<ArchiveListing> listing = session.list(record.archivePath);
  if (!listing) return kBatchFailed;
  record.entries = std::move(listing->entries);
  record.arcType = *listing->type;
  const auto marked = NamedMembers(record.entries, members, archive);
  if (!marked) return kBatchFailed;
  if (marked->empty()) return listing->incomplete ? kBatchFailed : kBatchDone;  // nothing in it
  record.marked = *marked;
  record.extractDir = directory;
  if (std::error_code ec; !std::filesystem::create_directories(directory, ec) && ec) {
    SayFileError(directory, ec.value());
    return kBatchFailed;
  }
  // The archiver's messages of a waited extraction are kept beside the window directory.
  record.windowDir = session.workDirectory() + "/members";
  Settings settings;
  settings.useForeground = false;  // waited for, through the staging directory
  bool whole = false;
  const bool withDirs = !CommandMissing(record.arcType.extractDirsCmd);
  const bool started =
      ExtractMarked(record, session.desktop, settings, kDesktopWindow, withDirs, &whole);
  return started && whole ? kBatchDone : kBatchFailed;
}

int RunTestBatch(const std::string& archive) {
  BatchSession session;
  if (const int code = session.open()) return code;
  const std::string path = AbsoluteName(archive);
  const ArcType* type = session.detect(path);
  if (!type) return kBatchFailed;
  if (CommandMissing(type->testCmd)) {
    Tell(session.desktop, kDesktopWindow, msg::kInsufficientArchiverInfo);
    return kBatchFailed;
  }
  return RunToStandardError(session, ArchiverCommand(*type->testCmd, path, {}));
}

int RunAddBatch(const std::string& archive, const std::vector<std::string>& files) {
  BatchSession session;
  if (const int code = session.open()) return code;
  const std::string path = FullName(archive);
  const ArcType* type =
      PathTaken(path) ? session.detect(path) : ArchiverForNewArchive(session, path);
  if (!type) return kBatchFailed;
  BuildQueue queue;
  for (const std::string& file : files) {
    const std::string full = FullName(file);
    struct stat st;
    if (lstat(full.c_str(), &st) != 0) {
      SayFileError(file, errno);
      return kBatchFailed;
    }
    if (queue.add(full) == QueueAdd::Overflow) {
      std::fprintf(stderr, "qx: too many files for one command line; add them in parts\n");
      return kBatchFailed;
    }
  }
  BuildInputs inputs;
  inputs.directory = CurrentDirectory();
  inputs.archiveField = path;
  NoLaunchWindows noWindows;
  const std::optional<BuildPlan> plan =
      PrepareBuildWith(session.desktop, noWindows, kDesktopWindow, *type, queue, inputs);
  if (!plan) return kBatchFailed;
  int error = 0;
  std::unique_ptr<ArchiverJob> job = StartBuild(*plan, error);
  return AwaitJob(std::move(job), error);
}

int RunConvertBatch(const std::string& archive, const std::string& type, bool keepOld) {
  BatchSession session;
  if (const int code = session.open()) return code;
  const ArcType* target = ArchiverNamed(session.archivers, type);
  if (!target) {
    std::fprintf(stderr, "qx: ARCHIVER.BB2 has no archiver named \"%s\"\n", type.c_str());
    return kBatchUsage;
  }
  const std::string path = AbsoluteName(archive);
  const std::optional<ArchiveListing> listing = session.list(path);
  if (!listing) return kBatchFailed;
  if (listing->incomplete) {  // said by the listing: a conversion would lose members
    std::fprintf(stderr, "qx: %s: not converted\n", archive.c_str());
    return kBatchFailed;
  }
  if (listing->type->id == target->id) {
    std::fprintf(stderr, "qx: %s: is a %s archive already\n", archive.c_str(),
                 target->id.c_str());
    return kBatchFailed;
  }
  Settings settings;
  settings.confirmConvert = false;  // the command line is the confirmation
  settings.keepConvertedArchive = keepOld;
  NamedArchiver chooser(*target);
  ConversionStart start = ConvertArchive(session.desktop, chooser, kDesktopWindow, path,
                                         *listing->type, listing->entries, session.archivers,
                                         settings);
  if (!start.job) return kBatchFailed;
  return AwaitJob(std::move(start.job), 0);
}

}  // namespace qx
