#include "contents/contents_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "archiver/archiver_said.h"
#include "contents/command_lines.h"
#include "contents/hard_links.h"
#include "contents/open_request.h"
#include "contents/password_extract.h"
#include "contents/staged_extract.h"
#include "contents/window_directory.h"
#include "frame/message_catalogue.h"
#include "launch/command_directory.h"
#include "launch/execute.h"
#include "launch/launch_flags.h"
#include "launch/launch_windows.h"
#include "platform/command_processor.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

bool Missing(const std::optional<std::string>& command) { return !command || command->empty(); }

// Whether anything, a dangling link included, stands at `path`.
bool Occupied(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string MemberName(const ContentsRecord& record, std::size_t index) {
  return std::string(record.entries[index].name);
}

// Deletes the copy of entry `index` that View or Edit put into the window directory.
void DeleteCopy(const ContentsRecord& record, std::size_t index) {
  const std::string file = MemberFileName(record.entries[index].name);
  std::error_code ec;
  if (!file.empty()) fs::remove(fs::path(record.windowDir) / file, ec);
}

// Says so and gives true when one of `indexes` names a member whose name the
// listing did not carry exactly: a command would act on another name.
bool RefuseInexact(const ContentsRecord& record, const std::vector<std::size_t>& indexes,
                   Desktop& desktop, WindowId owner) {
  for (std::size_t index : indexes) {
    const ArcEntry entry = record.entries[index];
    if (entry.exact) continue;
    Tell(desktop, owner, msg::kInexactName, entry.name);
    return true;
  }
  return false;
}

// Says so and gives true when one of `indexes` shares its name with a member
// left out of `indexes`: the archiver, given the name, would act on both or
// on the wrong one.
bool RefuseDuplicates(const ContentsRecord& record, const std::vector<std::size_t>& indexes,
                      Desktop& desktop, WindowId owner) {
  std::unordered_map<std::string_view, std::size_t> chosen, named;
  for (std::size_t index : indexes) ++chosen[record.entries[index].name];
  for (const ArcEntry entry : record.entries)
    if (chosen.count(entry.name)) ++named[entry.name];
  for (std::size_t index : indexes) {
    const std::string_view name = record.entries[index].name;
    if (named[name] == chosen[name]) continue;
    Tell(desktop, owner, msg::kDuplicateMember, name, named[name]);
    return true;
  }
  return false;
}

// Whether every entry's name is exact and its member's own.
bool AllNamesFaithful(const ArcEntryList& entries) {
  std::unordered_set<std::string_view> seen;
  for (const ArcEntry entry : entries)
    if (!entry.exact || !seen.insert(entry.name).second) return false;
  return true;
}

// Whether `indexes` can be handed to the archiver by name: each name is exact
// and names that member alone. Says why not.
bool NamesAreFaithful(const ContentsRecord& record, const std::vector<std::size_t>& indexes,
                      Desktop& desktop, WindowId owner) {
  return !RefuseInexact(record, indexes, desktop, owner) &&
         !RefuseDuplicates(record, indexes, desktop, owner);
}

// Says so and gives true when a marked folder holds members that are not
// marked: some archivers (7z) delete a folder with everything below it.
bool RefuseFolderWithUnmarked(const ContentsRecord& record, Desktop& desktop, WindowId owner) {
  std::unordered_map<std::string_view, std::size_t> folders;  // name -> entry
  for (std::size_t index : record.marked) {
    const std::string_view name = record.entries[index].name;
    if (!name.empty() && name.back() == '/') folders.emplace(name, index);
  }
  if (folders.empty()) return false;
  const std::unordered_set<std::size_t> marked(record.marked.begin(), record.marked.end());
  for (std::size_t i = 0; i < record.entries.size(); ++i) {
    if (marked.count(i)) continue;
    const std::string_view name = record.entries[i].name;
    for (std::size_t slash = name.find('/');
         slash != std::string_view::npos && slash + 1 < name.size();
         slash = name.find('/', slash + 1)) {
      const auto folder = folders.find(name.substr(0, slash + 1));
      if (folder == folders.end()) continue;
      Tell(desktop, owner, msg::kFolderNotEmpty, MemberName(record, folder->second), name);
      return true;
    }
  }
  return false;
}

// Whether `command` can act on the marked members: there is such a command,
// something is marked, and every marked name is exact and its member's own.
// Says why not. With every member marked no name need be given.
bool MarkedCanBeNamed(const ContentsRecord& record, const std::optional<std::string>& command,
                      Desktop& desktop, WindowId owner, bool allWillDo = false) {
  if (Missing(command)) {
    Tell(desktop, owner, msg::kInsufficientArchiverInfo);
    return false;
  }
  if (record.marked.empty()) {
    Tell(desktop, owner, msg::kHighlightFile);
    return false;
  }
  if (allWillDo && record.marked.size() == record.entries.size()) return true;
  return NamesAreFaithful(record, record.marked, desktop, owner);
}

// Where an archiver's messages go while QX waits for it.
std::string OutputFile(const ContentsRecord& record) { return record.windowDir + ".out"; }

bool IsLink(const fs::path& path) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(path, ec));
}

// Whether `path`, below `dir`, or a directory on the way to it is a symbolic
// link: a link an archive brought along could lead a write anywhere.
bool PassesThroughLink(const fs::path& dir, const fs::path& path) {
  fs::path step = dir;
  for (const fs::path& part : path.lexically_relative(dir))
    if (IsLink(step /= part)) return true;
  return false;
}

// Where Edit put the edited member's copy.
fs::path EditedCopy(const ContentsRecord& record) {
  return fs::path(record.windowDir) / MemberFileName(record.editedMember);
}

void SaySameFileNameAsEdited(const ContentsRecord& record, std::size_t index, Desktop& desktop,
                             WindowId owner) {
  Tell(desktop, owner, msg::kSameFileNameAsEdited, MemberName(record, index),
       MemberName(record, *record.edited));
}

// A link member points at some file outside the archive; viewing, editing or
// running it would act on that file instead.
void SayLinksAreNotOpened(const std::string& member, Desktop& desktop, WindowId owner) {
  Tell(desktop, owner, msg::kMemberIsLink, member);
}

// Exec extracts into the window directory, where the edited copy waits for
// Refresh. The edited member itself is left out of `members`: its copy, with
// the changes, is what runs. Another member that would land on the copy
// stops Exec, with a message.
bool SpareEditedCopy(const ContentsRecord& record, std::vector<std::size_t>& members,
                     bool withDirs, Desktop& desktop, WindowId owner) {
  if (!record.edited) return true;
  const std::string editedFile = MemberFileName(record.entries[*record.edited].name);
  if (!Occupied(fs::path(record.windowDir) / editedFile)) return true;
  std::vector<std::size_t> kept;
  for (std::size_t index : members) {
    if (ExtractedName(record.entries[index].name, withDirs) != editedFile) {
      kept.push_back(index);
    } else if (index != *record.edited) {
      SaySameFileNameAsEdited(record, index, desktop, owner);
      return false;
    }
  }
  members = std::move(kept);
  return true;
}

// A terminal that closes as the archiver ends would take the archiver's error
// with it: after a failure the terminal says so and waits for Enter.
ShellCommand KeptOpenAfterFailure(const ShellCommand& line) {
  const std::string script =
      "{ " + line.text() +
      "; } || { s=$?; printf '\\n%s\\n' \"The archiver ended with exit code $s.  Press Enter "
      "to close this window.\"; read -r _; exit $s; }";
  return std::move(ShellCommand::FromUser("sh -c").addWord(script));
}

// A run that ended with an error: said in the archiver's own words. A cancelled
// or quit run says nothing more.
void SayFailure(const ExtractRun& run, const std::string& what, Desktop& desktop,
                WindowId owner) {
  if (!run.finished) return;
  if (run.wantsTerminal) {
    Tell(desktop, owner, msg::kEncryptedNotDragged, what);
    return;
  }
  const auto& message =
      SaysSpecialFileFailed(run.said) ? msg::kSpecialFileFailed : msg::kExtractFailed;
  Tell(desktop, owner, message, what, run.exitCode, AfterBlankLine(run.said));
}

// Extracts `member` into a staging directory of `dir` and moves the one file
// it made to `copy`. Only a complete run counts: a copy cut short by an error
// or a Cancel is never offered. False after a message.
bool FetchCopy(const ContentsRecord& record, const std::string& member, const std::string& dir,
               const std::string& copy, Desktop& desktop, WindowId owner) {
  const std::optional<std::string> staging = MakeStagingDirectory(dir);
  if (!staging) {
    Tell(desktop, owner, msg::kCantExtractInto, dir, SystemError{errno});
    return false;
  }
  const std::string what = "\"" + member + "\"";
  std::vector<std::string> names = {member};
  for (std::string& partner : HardLinkPartners(record.entries, {*record.current}))
    names.push_back(std::move(partner));
  const ExtractRun run = ExtractWithPassword(
      desktop, owner, ArchiverCommand(*record.arcType.extractCmd, record.archivePath, names),
      *staging, OutputFile(record), what, dir);
  std::optional<std::string> made;
  if (run.succeeded()) made = ExtractedCopy(*staging, MemberFileName(member));
  const bool placed = made && rename(made->c_str(), copy.c_str()) == 0;
  RemoveStagingDirectory(*staging);
  if (!run.succeeded()) SayFailure(run, what, desktop, owner);
  return run.succeeded() || placed;
}

// Says so and gives true when a marked member would land below a symbolic
// link in `target` (or on one, with `onLinkToo`): a link an earlier
// extraction brought could lead the archiver's writes anywhere. A staged
// extraction replaces a link in the member's own place, never writes through it.
bool RefuseThroughLinks(const ContentsRecord& record, const std::string& target, bool withDirs,
                        bool onLinkToo, Desktop& desktop, WindowId owner) {
  for (std::size_t index : record.marked) {
    fs::path landed = ExtractedName(record.entries[index].name, withDirs);
    if (!onLinkToo) landed = landed.parent_path();
    if (landed.empty() || !PassesThroughLink(target, fs::path(target) / landed)) continue;
    Tell(desktop, owner, msg::kMemberThroughLink, MemberName(record, index));
    return true;
  }
  return false;
}

// Removes from `staging` the hard links extracted only to carry the data of
// marked members, unless a marked member lands at the same place, and the
// folders that only they made there.
void DropPartners(const ContentsRecord& record, const std::vector<std::string>& partners,
                  const std::string& staging, bool withDirs) {
  std::unordered_set<std::string> asked;
  for (std::size_t index : record.marked)
    asked.insert(ExtractedName(record.entries[index].name, withDirs));
  for (const std::string& partner : partners) {
    const std::string landed = ExtractedName(partner, withDirs);
    std::error_code ec;
    if (landed.empty() || asked.contains(landed) ||
        fs::is_directory(fs::symlink_status(fs::path(staging) / landed, ec)))
      continue;
    fs::remove(fs::path(staging) / landed, ec);
    // A folder still holding something, or asked for itself, stays.
    for (fs::path folder = fs::path(landed).parent_path();
         !folder.empty() && !asked.contains(folder.string() + "/");
         folder = folder.parent_path())
      if (rmdir((fs::path(staging) / folder).c_str()) != 0) break;
  }
}

// Runs `runs` in a staging directory of `target`, waiting for each (a member
// that wants a password would fail unseen in the background), and moves what
// they made into place once all have ended well, `partners` left out, device
// nodes and set-id bits only when the user keeps them. A failure, said in the
// archiver's words, leaves nothing behind. True when every run ended well and
// everything it made went into place.
bool ExtractStaged(const ContentsRecord& record, const std::vector<ShellCommand>& runs,
                   const std::vector<std::string>& partners, bool withDirs, bool keepSpecial,
                   const std::string& target, Desktop& desktop, WindowId owner) {
  const std::string what = record.markedCount() == 1
                               ? "\"" + MemberName(record, record.marked.front()) + "\""
                               : std::string("A marked member");
  const std::optional<std::string> staging = MakeStagingDirectory(target);
  if (!staging) {
    Tell(desktop, owner, msg::kCantExtractInto, target, SystemError{errno});
    return false;
  }
  bool inTerminal = false;  // a run went on in a terminal, straight into the target
  std::optional<ExtractRun> failed;
  for (const ShellCommand& line : runs) {
    const ExtractRun run = ExtractWithPassword(
        desktop, owner, line, *staging, OutputFile(record), what,
        record.dragExtract ? std::nullopt : std::optional<std::string>(target));
    inTerminal = inTerminal || run.inTerminal;
    if (run.succeeded()) continue;
    // A Cancel, the one member's copy cut short, or a drag, which hands over
    // all or nothing: nothing is put in place.
    if (!run.finished || record.markedCount() == 1 || record.dragExtract) {
      RemoveStagingDirectory(*staging);
      SayFailure(run, what, desktop, owner);
      return false;
    }
    failed = run;  // the members it did extract go into place, and its words say which not
    break;
  }
  DropPartners(record, partners, *staging, withDirs);
  const PlacedFiles placed = MoveIntoPlace(*staging, target, keepSpecial);
  RemoveStagingDirectory(*staging);
  if (failed)
    Tell(desktop, owner, msg::kExtractedPartly, failed->exitCode, placed.moved,
         AfterBlankLine(failed->said));
  // The archiver found nothing of that name (a name its list printed
  // otherwise) and said nothing of it.
  else if (placed.moved == 0 && placed.devicesDropped == 0 && placed.failed.empty() &&
           !inTerminal)
    Tell(desktop, owner, msg::kNothingExtracted, what);
  if (!placed.failed.empty())
    Tell(desktop, owner, msg::kNotPutInPlace, placed.failed, SystemError{placed.error},
         placed.moved);
  if (placed.devicesDropped != 0) Tell(desktop, owner, msg::kDevicesDropped, placed.devicesDropped);
  return !failed && placed.failed.empty() && placed.devicesDropped == 0 &&
         (placed.moved != 0 || inTerminal);
}

}  // namespace

void DropCurrentCopy(const ContentsRecord& record) {
  if (!record.current) return;
  // The edited member's copy stays: it may hold changes that Refresh is to put
  // back. A member of the same file name was never extracted over it, so the
  // file there is still the edited copy.
  if (record.edited && MemberFileName(record.entries[*record.current].name) ==
                           MemberFileName(record.entries[*record.edited].name))
    return;
  DeleteCopy(record, *record.current);
}

void ForgetEdited(ContentsRecord& record) {
  if (record.editedMember.empty()) return;
  std::error_code ec;
  fs::remove(EditedCopy(record), ec);
  record.edited.reset();
  record.editedMember.clear();
  record.editedInArchive.reset();
}

void MarkCurrentEdited(ContentsRecord& record) {
  // Refresh puts back only the member edited last. An earlier one's copy goes,
  // lest it pass for the copy of a member of its file name; when the names are
  // the same, the file there is the current member's fresh copy.
  const std::string member = MemberName(record, *record.current);
  if (member == record.editedMember) return;
  if (!record.editedMember.empty() &&
      MemberFileName(record.editedMember) != MemberFileName(member))
    ForgetEdited(record);
  record.edited = record.current;
  record.editedMember = member;
  record.editedInArchive = ReadFileStamp(EditedCopy(record));
}

bool EditedCopyPending(const ContentsRecord& record) {
  if (record.editedMember.empty() || !Occupied(EditedCopy(record))) return false;
  return ReadFileStamp(EditedCopy(record)) != record.editedInArchive;
}

void FindEditedAgain(ContentsRecord& record) {
  record.edited.reset();
  if (record.editedMember.empty()) return;
  for (std::size_t i = 0; i < record.entries.size(); ++i)
    if (record.entries[i].name == record.editedMember) record.edited = i;
  // A listing cut short may lack it: its copy waits for a whole one.
  if (!record.edited && !record.listingIncomplete) ForgetEdited(record);
}

bool ArchiveChanged(const ContentsRecord& record) {
  const std::optional<FileStamp> now = ReadFileStamp(record.archivePath);
  return now && now != record.archiveStamp;
}

bool RelistArchive(ContentsRecord& record, Desktop& desktop, ArchiverDetails& details,
                   WindowId owner, ListingSink& sink, ListingEnd& end) {
  // The edited copy stays, known by its member's name (FindEditedAgain).
  DropCurrentCopy(record);
  record.edited.reset();
  record.entries = ArcEntryList();
  record.current.reset();
  record.fetched.reset();
  record.marked.clear();
  record.shown.clear();
  std::optional<ArchiveListing> listing =
      ListArchiveFile(desktop, details, owner, record.archivePath, record.windowDir, sink, end);
  if (!listing) return false;
  record.arcType = *listing->type;
  record.archiveStamp = ReadFileStamp(record.archivePath);
  FindEditedAgain(record);
  return true;
}

std::optional<std::string> FetchCurrent(ContentsRecord& record, Desktop& desktop, WindowId owner) {
  if (Missing(record.arcType.extractCmd)) {
    Tell(desktop, owner, msg::kInsufficientArchiverInfo);
    return std::nullopt;
  }
  const std::string member = record.current ? MemberName(record, *record.current) : "";
  const std::string file = MemberFileName(member);
  if (file.empty()) {  // nothing current, or a directory entry
    Tell(desktop, owner, msg::kHighlightFile);
    return std::nullopt;
  }
  // The edited copy of another member of the same file name stays until it is
  // put back: this member can neither use it nor be extracted over it.
  // One the archive already holds as it is goes quietly.
  if (record.edited && record.edited != record.current &&
      MemberFileName(record.entries[*record.edited].name) == file &&
      Occupied(fs::path(record.windowDir) / file)) {
    if (!EditedCopyPending(record)) {
      ForgetEdited(record);
    } else {
      SaySameFileNameAsEdited(record, *record.current, desktop, owner);
      return std::nullopt;
    }
  }
  if (!NamesAreFaithful(record, {*record.current}, desktop, owner)) return std::nullopt;
  const std::optional<std::string> dir = CommandDirectory(desktop, owner, record.windowDir);
  if (!dir) return std::nullopt;
  const std::string copy = *dir + "/" + file;
  // Only this member's own copy is used again. A file of its name may be
  // another member's: a twin in another folder viewed before, or one that an
  // extraction for Exec, or a name the archiver took as a pattern, brought.
  if (record.fetched != record.current && record.edited != record.current) {
    std::error_code ec;
    fs::remove(copy, ec);
  }
  if (!Occupied(copy) && !FetchCopy(record, member, *dir, copy, desktop, owner))
    return std::nullopt;
  if (!Occupied(copy)) {
    Tell(desktop, owner, msg::kNotExtracted, member);
    return std::nullopt;
  }
  if (IsLink(copy)) {
    DeleteCopy(record, *record.current);
    SayLinksAreNotOpened(member, desktop, owner);
    return std::nullopt;
  }
  record.fetched = record.current;
  return copy;
}

bool ExtractMarked(ContentsRecord& record, Desktop& desktop, const Settings& settings,
                   WindowId owner, bool withDirs, bool* whole) {
  const std::optional<std::string>& command =
      withDirs ? record.arcType.extractDirsCmd : record.arcType.extractCmd;
  if (!MarkedCanBeNamed(record, command, desktop, owner, !record.execExtract)) return false;
  // Taken once: everything below acts on the same directory, whatever QX's
  // current one is meanwhile.
  const std::optional<std::string> target = CommandDirectory(
      desktop, owner, record.execExtract ? record.windowDir : record.extractDir);
  if (!target) return false;
  std::vector<std::size_t> members = record.marked;
  if (record.execExtract) {
    if (!SpareEditedCopy(record, members, withDirs, desktop, owner)) return false;
    if (members.empty()) return true;  // the edited copy is all there is to run
    // The extraction may write over any copy there; and a link an earlier
    // extraction left would lead this one's folders outside.
    record.fetched.reset();
    RemoveLinksBelow(record.windowDir);
  }
  const bool session = record.execExtract || settings.useForeground;
  if (!record.execExtract &&
      RefuseThroughLinks(record, *target, withDirs, session, desktop, owner))
    return false;

  const PointerGuard busy(desktop, Pointer::Busy);
  std::vector<std::string> names = MarkedNames(record.entries, members);
  // With every member marked, the entry's extract-all form (no names) does it
  // where the names cannot: too many for one command line, or not faithful.
  if (!record.execExtract && members.size() == record.entries.size() &&
      (!AllNamesFaithful(record.entries) ||
       ArchiverCommand(*command, record.archivePath, names).size() >= kCommandBufferBytes))
    names.clear();
  // Hard links that carry a marked member's data go along (a name run only).
  // A staged run leaves them out of place; a session's lands them beside.
  std::vector<std::string> partners;
  if (!names.empty()) partners = HardLinkPartners(record.entries, members);
  names.insert(names.end(), partners.begin(), partners.end());
  std::size_t existing = 0;
  if (!record.execExtract) {
    std::vector<std::string> landing = MarkedNames(record.entries, record.marked);
    if (session) landing.insert(landing.end(), partners.begin(), partners.end());
    for (const std::string& name : landing) {
      // A folder member without its folders lands nowhere: no name to look at.
      const std::string landed = ExtractedName(name, withDirs);
      if (!landed.empty() && Occupied(fs::path(*target) / landed)) ++existing;
    }
  }
  if (!session) {
    const std::vector<ShellCommand> runs = ArchiverRuns(*command, record.archivePath, names);
    for (const ShellCommand& run : runs)
      if (!CommandFits(desktop, owner, run)) return false;
    if (existing != 0 && AskExtractOver(desktop, owner, existing) != Answer::Yes) return false;
    const bool placed = ExtractStaged(record, runs, partners, withDirs, settings.keepSpecialFiles,
                                      *target, desktop, owner);
    if (whole) *whole = placed;
    return true;
  }
  ShellCommand line = ArchiverCommand(*command, record.archivePath, names);
  if (!record.execExtract) line = KeptOpenAfterFailure(line);
  bool go = CommandFits(desktop, owner, line);
  if (go && existing != 0)
    go = AskExtractOver(desktop, owner, existing) == Answer::Yes;
  if (!go) return false;
  int flags = ExecFlags::kWindowedSession;
  if (record.execExtract) {
    record.busy = true;
    flags |= ExecFlags::kRelated;
  }
  // A session that did not start never reports its end.
  if (ExecuteCommand(desktop, flags, owner, line, *target) != 0) {
    record.busy = false;
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> ExtractForDrag(ContentsRecord& record, Desktop& desktop,
                                                       const Settings& settings, WindowId owner,
                                                       const std::vector<std::size_t>& members) {
  const std::optional<std::string> windowDir = CommandDirectory(desktop, owner, record.windowDir);
  if (!windowDir) return std::nullopt;
  std::string dir = *windowDir + "/drag.XXXXXX";
  if (!mkdtemp(dir.data())) {
    Tell(desktop, owner, msg::kCantExtractInto, *windowDir, SystemError{errno});
    return std::nullopt;
  }
  // Extract's own way, waited for, into the new directory, on these members.
  Settings waited = settings;
  waited.useForeground = false;
  std::vector<std::size_t> marked = std::exchange(record.marked, members);
  std::string extractDir = std::exchange(record.extractDir, dir);
  record.dragExtract = true;
  bool whole = false;
  const bool ran =
      ExtractMarked(record, desktop, waited, owner, settings.extractWithDirectories, &whole);
  record.dragExtract = false;
  record.marked = std::move(marked);
  record.extractDir = std::move(extractDir);
  std::vector<std::string> made;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; ran && whole && !ec && it != end;
       it.increment(ec))
    made.push_back(it->path().string());
  if (made.empty()) {
    RemoveWindowDirectory(dir);  // what a failure left goes with it
    return std::nullopt;
  }
  std::sort(made.begin(), made.end());
  return made;
}

void ExecCurrent(ContentsRecord& record, Desktop& desktop, LaunchWindows& windows,
                 const Settings& settings, WindowId owner) {
  if (Missing(record.arcType.extractCmd)) {
    Tell(desktop, owner, msg::kInsufficientArchiverInfo);
    return;
  }
  if (!record.current || record.entries[*record.current].name.empty()) return;
  const bool withDirs = settings.extractWithDirectories;
  record.execExtract = true;
  const bool extracted = ExtractMarked(record, desktop, settings, owner, withDirs);
  record.execExtract = false;
  if (!extracted) return;

  const std::string member = MemberName(record, *record.current);
  const std::string copy = ExtractedName(member, withDirs);
  // The copy stays where it is: a directory link on the way would make its
  // removal act outside; the window directory goes without following links.
  if (PassesThroughLink(record.windowDir, fs::path(record.windowDir) / copy))
    return SayLinksAreNotOpened(member, desktop, owner);
  ShellCommand line = ExecCommandLine(record.windowDir, copy);
  LaunchFlags& launch = CurrentLaunchFlags();
  if (!windows.askProgramInputs(owner, record.execArguments, launch)) return;
  line.addUserText(record.execArguments);
  if (!CommandFits(desktop, owner, line)) return;
  ExecuteCommand(desktop, ExecFlagsFrom(launch), owner, line, record.windowDir);
}

bool DeleteMarked(ContentsRecord& record, Desktop& desktop, const Settings& settings,
                  WindowId owner) {
  if (!MarkedCanBeNamed(record, record.arcType.deleteCmd, desktop, owner) ||
      RefuseFolderWithUnmarked(record, desktop, owner))
    return false;
  if (settings.confirmDelete &&
      AskDeleteMembers(desktop, owner, record.markedCount()) != Answer::Yes)
    return false;
  ShellCommand line = ArchiverCommand(*record.arcType.deleteCmd, record.archivePath,
                                      MarkedNames(record.entries, record.marked));
  if (!CommandFits(desktop, owner, line)) return false;
  // Its messages are kept, so that a refusal (a read-only archive) is said.
  line.addUserText("2>&1");
  const std::string outputFile = OutputFile(record);
  CommandRun run;
  {
    const PointerGuard busy(desktop, Pointer::Busy);
    run = RunCommandProcessor(line, outputFile, desktop, record.windowDir);
  }
  const std::string said = LastLinesOf(outputFile);
  unlink(outputFile.c_str());
  if (run.quitRequested) desktop.requestQuit();  // the wait took it out of the queue
  if (run.started && !run.cancelled && !run.quitRequested && run.exitCode != 0)
    Tell(desktop, owner, msg::kMembersNotDeleted, run.exitCode, AfterBlankLine(said));
  return run.started;
}

void TestArchive(const ContentsRecord& record, Desktop& desktop, WindowId owner) {
  if (Missing(record.arcType.testCmd)) {
    Tell(desktop, owner, msg::kInsufficientArchiverInfo);
    return;
  }
  ExecuteCommand(desktop, ExecFlags::kKeep | ExecFlags::kWindowed, owner,
                 ArchiverCommand(*record.arcType.testCmd, record.archivePath, {}));
}

bool RefreshEdited(ContentsRecord& record, Desktop& desktop, WindowId owner) {
  if (!record.edited || Missing(record.arcType.addCmd)) {
    Tell(desktop, owner, msg::kNothingEdited);
    return false;
  }
  const std::string member = MemberName(record, *record.edited);
  const std::optional<std::string> staged = StagingName(member);
  const fs::path copy = fs::path(record.windowDir) / MemberFileName(member);
  if (!staged || !Occupied(copy)) {
    Tell(desktop, owner, staged ? msg::kEditedCopyGone : msg::kNameLeadsOutside, member);
    return false;
  }
  // The archiver stores the file under the name it is given, so a member with
  // a directory part goes back from a copy staged at that relative path.
  const fs::path stagedPath = fs::path(record.windowDir) / *staged;
  if (PassesThroughLink(record.windowDir, copy) ||
      PassesThroughLink(record.windowDir, stagedPath)) {
    Tell(desktop, owner, msg::kPathThroughLink, member);
    return false;
  }
  if (stagedPath != copy) {
    std::error_code ec;
    fs::create_directories(stagedPath.parent_path(), ec);
    fs::copy_file(copy, stagedPath, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      Tell(desktop, owner, msg::kCantPutBack, member, SystemError{ec.value()});
      return false;
    }
  }
  // The member's own spelling names the staged file too ("./x" is "x" there),
  // and an archiver that keeps names as given (tar) replaces that member, not
  // another one of the tidied name.
  // Waited for, never in a session of its own that shuts as the archiver
  // ends, so that a refusal is said: the changes live only in the copy, which
  // goes with the window.
  ShellCommand captured = ArchiverCommand(*record.arcType.addCmd, record.archivePath, {member});
  captured.addUserText("2>&1");
  const std::string outputFile = OutputFile(record);
  CommandRun run;
  {
    const PointerGuard wait(desktop, Pointer::Wait);
    run = RunCommandProcessor(captured, outputFile, desktop, record.windowDir);
  }
  const std::string said = LastLinesOf(outputFile, 1);
  unlink(outputFile.c_str());
  if (run.quitRequested) {
    desktop.requestQuit();  // the wait took it out of the queue
    return false;
  }
  if (run.cancelled) return false;
  if (run.started && run.exitCode == 0) {
    record.editedInArchive = ReadFileStamp(copy);
    return true;
  }
  Tell(desktop, owner, msg::kNotPutBack, member, run.exitCode,
       said.empty() ? said : "\n\n" + said);
  return false;
}

}  // namespace qx
