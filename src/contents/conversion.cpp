#include "contents/conversion.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "contents/command_lines.h"
#include "frame/atomic_file.h"
#include "frame/case_fold.h"
#include "frame/message_catalogue.h"
#include "frame/private_directory.h"
#include "platform/file_descriptor.h"
#include "platform/shell_command.h"
#include "platform/write_all.h"

namespace qx {

namespace {

// How far the search for a free conversion number goes.
constexpr long kMaxConversionNumber = 1000;

std::string Quoted(const std::string& outside) { return ShellCommand().addWord(outside).text(); }

// Writes the script into `fd` and gives it the name `path`, locked, so that
// it never shows half-written or unlocked under its name: where the file
// system allows the file has no name until now (O_TMPFILE).
UniqueFd PlaceLockedScript(const std::string& jobs, const std::string& path,
                           const std::string& text) {
  UniqueFd fd(open(jobs.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0700));
  if (fd.valid()) {
    const bool placed = WriteAll(fd.get(), text) && flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
                        LinkUnnamed(fd.get(), path);
    return placed ? std::move(fd) : UniqueFd();
  }
  fd = UniqueFd(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
  if (!fd.valid()) return fd;
  if (flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && WriteAll(fd.get(), text)) return fd;
  unlink(path.c_str());
  return UniqueFd();
}

// The first free conversion number in `jobs`, with its script placed and
// locked and its directory made; the lock is held by the running script and
// whatever it starts, so a later start tells a conversion in progress from
// one whose process ended (RemoveEndedJobFiles). No lock when none was free.
struct ConversionClaim {
  long number = 0;
  ConversionFiles files;
  UniqueFd lock = UniqueFd();
};

ConversionClaim ClaimConversion(const std::string& jobs,
                                const std::function<std::string(const ConversionFiles&)>& script) {
  ConversionClaim claim;
  for (long n = 1; n <= kMaxConversionNumber; ++n) {
    const ConversionFiles files = FilesForConversion(jobs, n);
    if (PathTaken(files.script) || PathTaken(files.directory)) continue;
    UniqueFd lock = PlaceLockedScript(jobs, files.script, script(files));
    if (!lock.valid()) continue;
    if (MakePrivateDirectory(files.directory) != MadeDirectory::Made) {
      unlink(files.script.c_str());
      continue;
    }
    return {n, files, std::move(lock)};
  }
  return claim;
}

// The checks before anything is made: the archivers' commands, the question,
// the choice. The target, or none when the command stops.
const ArcType* ChooseTarget(Desktop& desktop, ArchiverChooser& chooser, WindowId owner,
                            const ArcType& source, const ArcTypeList& list,
                            const Settings& settings) {
  if (CommandMissing(source.extractCmd)) {
    Tell(desktop, owner, msg::kInsufficientArchiverInfo);
    return nullptr;
  }
  if (settings.confirmConvert &&
      Tell(desktop, owner, msg::kConvertWarning,
           settings.keepConvertedArchive ? msg::kConvertKeepsOld : msg::kConvertErasesOld) !=
          Answer::Yes)
    return nullptr;
  const ArcType* target = list.head();
  if (!chooser.chooseArchiver(owner, list, target) || !target) return nullptr;
  if (CommandMissing(target->addCmd) && CommandMissing(target->moveCmd)) {
    Tell(desktop, owner, msg::kInsufficientArchiverInfo);
    return nullptr;
  }
  if (target->id == source.id) {
    Sound(desktop, Tone::Refused);
    return nullptr;
  }
  return target;
}

// A file name that more than one member has without its folders: the script
// extracts without folders, so all but one of them would be lost.
std::optional<std::string> SharedFileName(const ArcEntryList& entries) {
  std::unordered_set<std::string> seen;
  for (const ArcEntry entry : entries) {
    std::string file = MemberFileName(entry.name);
    if (!file.empty() && !seen.insert(file).second) return file;
  }
  return std::nullopt;
}

bool EndsWithTar(const std::string& name) {
  return name.size() > 4 && EqualNoCase(std::string_view(name).substr(name.size() - 4), ".tar");
}

// The shipped entries of compressed tars are named "TAR." and the compression.
bool IsCompressedTar(const ArcType& type) {
  return type.id.size() > 4 && EqualNoCase(std::string_view(type.id).substr(0, 4), "TAR.");
}

}  // namespace

long& ConversionNumber() {
  static long number = 0;
  return number;
}

ConversionNames NamesForConversion(const std::string& archivePath, const ArcType& target) {
  ConversionNames names;
  const std::size_t slash = archivePath.rfind('/');
  const std::size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
  names.directoryPart = archivePath.substr(0, baseStart);
  names.baseName = archivePath.substr(baseStart);
  if (const std::size_t dot = names.baseName.rfind('.'); dot != std::string::npos)
    names.baseName.erase(dot);
  if (EndsWithTar(names.baseName)) names.baseName.erase(names.baseName.size() - 4);
  names.extension = target.extension.value_or("");
  if (!names.extension.empty() && IsCompressedTar(target)) names.extension.insert(0, "tar.");
  names.newArchive = names.directoryPart + names.baseName;
  if (!names.extension.empty()) names.newArchive += "." + names.extension;
  return names;
}

ConversionFiles FilesForConversion(const std::string& jobDirectory, long n) {
  const std::string number = std::to_string(n);
  return {jobDirectory + "/CV" + number + ".$", jobDirectory + "/AT$$" + number + ".sh"};
}

bool ConversionKeepsFolders(const ArcType& source, const ArcType& target) {
  return !CommandMissing(source.extractDirsCmd) && !CommandMissing(target.extractDirsCmd);
}

std::string ConversionScript(const ConversionFiles& files, const std::string& archivePath,
                             const ArcType& source, const ArcType& target,
                             const ConversionWay& way) {
  const ConversionNames names = NamesForConversion(archivePath, target);
  const std::string archive = Quoted(archivePath);
  const std::string newArchive = Quoted(names.newArchive);
  const std::string& extractCmd = way.keepFolders ? *source.extractDirsCmd : *source.extractCmd;
  const std::string extract = ArchiverCommand(extractCmd, archivePath, {}).text();
  // The add command where there is one: the script removes the directory
  // anyway, and an archiver's own removal of what it moved can take far
  // longer than the packing (7z -sdel of 200,000 files: minutes).
  const std::string& storeCmd = CommandMissing(target.addCmd) ? *target.moveCmd : *target.addCmd;
  const std::string move = ArchiverCommand(storeCmd, names.newArchive, {}).text();
  // The names go to the archiver through xargs, which runs it as few times as
  // the system's limit on a command line allows: no shell loop over the
  // members, whose time grows with the square of their number. With folders
  // kept they are the top of the tree, which the archiver stores recursively.
  const std::string moveAll = "find . -mindepth 1 -maxdepth 1 -printf '%P\\0' | xargs -0 sh -c " +
                              Quoted(move + " \"$@\"") + " sh";
  // A failed move leaves an archive without an extension as the archiver made
  // it. Names stay out of comments: a line break in one would end the comment.
  const std::string eraseNew = names.extension.empty()
                                   ? ": # no extension: the new archive is left as it is"
                                   : "rm -f -- " + newArchive;
  // Only a new archive that is there replaces the old one.
  const std::string madeNew = names.extension.empty() ? "" : " || [ ! -e " + newArchive + " ]";
  // Ended part way (a Cancel, or QX ending), the script ends its archivers,
  // letting them remove their own temporary files, and removes the half-made
  // new archive while the old one is there, its directory and itself. The
  // archivers run in the background so that the signal is taken at once.
  std::vector<std::string> lines = {
      "#!/bin/sh",
      "# Written by QX: converts an archive, then removes its directory and itself.",
      "exec 2>&1",
      "ended() {",
      "  trap '' TERM HUP INT",
      "  kill -TERM 0",
      "  wait",
      "  if [ -e " + archive + " ]; then",
      "    " + eraseNew,
      "  fi",
      "  cd /",
      "  rm -rf -- " + Quoted(files.directory),
      "  rm -f -- " + Quoted(files.script),
      "  exit 1",
      "}",
      "trap ended TERM HUP INT",
      "cd " + Quoted(files.directory) + " || exit 1",
      "was=$(stat -c %i.%s.%Y -- " + archive + ")",
      "{ " + extract,
      "} &",
      "wait $!",
      "if [ $? -ge 1 ]; then ok=no",
      "else"};
  // Flattened, a folder member becomes an empty folder of its file name,
  // which the new archive would store as a folder of its own.
  if (!way.keepFolders) lines.push_back("  find . -mindepth 1 -type d -empty -delete");
  const std::vector<std::string> rest = {
      "  if [ -z \"$(find . -mindepth 1 -maxdepth 1 -print -quit)\" ]; then ok=no",
      "  else",
      "    { " + moveAll,
      "    } &",
      "    wait $!",
      "    if [ $? -ge 1 ]" + madeNew + "; then ok=no; else ok=yes; fi",
      "  fi",
      "fi",
      // An archiver that adds its own extension to a name without one (zip
      // makes "x.zip" of "x") may have written into the old archive itself,
      // which is then neither erased nor taken for a new one.
      "if [ \"$(stat -c %i.%s.%Y -- " + archive + ")\" != \"$was\" ]; then ok=no; fi",
      "if [ \"$ok\" = no ]; then",
      "  " + eraseNew,
      "else",
      way.keepOld ? "  : # the old archive is kept" : "  rm -f -- " + archive,
      "fi",
      "cd /",
      "rm -rf -- " + Quoted(files.directory),
      "rm -f -- " + Quoted(files.script),
      "[ \"$ok\" = yes ]"};
  lines.insert(lines.end(), rest.begin(), rest.end());
  std::string script;
  for (const std::string& line : lines) script += line + "\n";
  return script;
}

ConversionStart ConvertArchive(Desktop& desktop, ArchiverChooser& chooser, WindowId owner,
                               const std::string& archivePath, const ArcType& source,
                               const ArcEntryList& entries, const ArcTypeList& list,
                               const Settings& settings) {
  ConversionStart start;
  const ArcType* target = ChooseTarget(desktop, chooser, owner, source, list, settings);
  if (!target) return start;
  const ConversionWay way{ConversionKeepsFolders(source, *target),
                          settings.keepConvertedArchive};
  if (!way.keepFolders)
    if (const std::optional<std::string> shared = SharedFileName(entries)) {
      Tell(desktop, owner, msg::kSharedFileName, *shared);
      return start;
    }
  start.newArchive = NamesForConversion(archivePath, *target).newArchive;
  // The error branch erases the new archive's name and success erases the
  // old archive: a file already there under the new name would be lost.
  if (PathTaken(start.newArchive)) {
    Tell(desktop, owner, msg::kNewArchiveExists, start.newArchive);
    return start;
  }
  const std::optional<std::string> jobs = JobDirectory();
  const auto script = [&](const ConversionFiles& files) {
    return ConversionScript(files, archivePath, source, *target, way);
  };
  const ConversionClaim claim = jobs ? ClaimConversion(*jobs, script) : ConversionClaim{};
  const ConversionFiles& files = claim.files;
  if (!claim.lock.valid()) {
    Tell(desktop, owner, msg::kNoConversionDirectory,
         FilesForConversion(jobs.value_or(""), 1).directory);
    return start;
  }
  const PointerGuard busy(desktop, Pointer::Wait);
  start.closeWindow = !way.keepOld;
  ConversionNumber() = claim.number;
  int error = 0;
  start.job = ArchiverJob::Start(
      {"/bin/sh", files.script}, files.directory,
      {{start.newArchive}, {archivePath}, {files.directory, files.script}}, error,
      {claim.lock.get()});
  if (!start.job) {
    Tell(desktop, owner, msg::kConversionNotStarted, files.script, SystemError{error});
    unlink(files.script.c_str());
    RemoveDirectoryTree(files.directory);
  }
  return start;
}

}  // namespace qx
