#include "contents/contents_commands.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "contents/command_lines.h"
#include "contents/open_request.h"
#include "contents/password_extract.h"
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

// Whether `command` can act on the marked members: there is such a command,
// something is marked, and every marked name is exact. Says why not.
bool MarkedCanBeNamed(const ContentsRecord& record, const std::optional<std::string>& command,
                      Desktop& desktop, WindowId owner) {
  if (Missing(command)) {
    Tell(desktop, owner, msg::kInsufficientArchiverInfo);
    return false;
  }
  if (record.marked.empty()) {
    Tell(desktop, owner, msg::kHighlightFile);
    return false;
  }
  return !RefuseInexact(record, record.marked, desktop, owner);
}

// Where an archiver's messages go while QX waits for it.
std::string OutputFile(const ContentsRecord& record) { return record.windowDir + ".out"; }

// The last line with text that a command wrote, at most 300 bytes of it.
std::string LastLineOf(const std::string& outputFile) {
  std::ifstream in(outputFile, std::ios::binary);
  std::string line, last;
  while (std::getline(in, line))
    if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
  return last.substr(0, 300);
}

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
  if (RefuseInexact(record, {*record.current}, desktop, owner)) return std::nullopt;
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
  if (!Occupied(copy))
    ExtractWithPassword(desktop, owner,
                        ArchiverCommand(*record.arcType.extractCmd, record.archivePath, {member}),
                        *dir, OutputFile(record), "\"" + member + "\"");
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
                   WindowId owner, bool withDirs) {
  const std::optional<std::string>& command =
      withDirs ? record.arcType.extractDirsCmd : record.arcType.extractCmd;
  if (!MarkedCanBeNamed(record, command, desktop, owner)) return false;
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

  const PointerGuard busy(desktop, Pointer::Busy);
  const bool session = record.execExtract || settings.useForeground;
  ShellCommand line =
      ArchiverCommand(*command, record.archivePath, MarkedNames(record.entries, members));
  if (session && !record.execExtract) line = KeptOpenAfterFailure(line);
  std::size_t existing = 0;
  if (!record.execExtract)
    for (std::size_t index : record.marked) {
      // A folder member without its folders lands nowhere: no name to look at.
      const std::string landed = ExtractedName(record.entries[index].name, withDirs);
      if (!landed.empty() && Occupied(fs::path(*target) / landed)) ++existing;
    }
  bool go = CommandFits(desktop, owner, line);
  if (go && existing != 0)
    go = AskExtractOver(desktop, owner, existing) == Answer::Yes;
  if (!go) return false;
  if (!session) {
    // Waited for, not left in the background: a member that wants a password
    // would fail there unseen.
    ExtractWithPassword(desktop, owner, line, *target, OutputFile(record),
                        record.markedCount() == 1
                            ? "\"" + MemberName(record, record.marked.front()) + "\""
                            : "A marked member");
    return true;
  }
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
  if (!MarkedCanBeNamed(record, record.arcType.deleteCmd, desktop, owner)) return false;
  if (settings.confirmDelete &&
      AskDeleteMembers(desktop, owner, record.markedCount()) != Answer::Yes)
    return false;
  const ShellCommand line = ArchiverCommand(*record.arcType.deleteCmd, record.archivePath,
                                            MarkedNames(record.entries, record.marked));
  if (!CommandFits(desktop, owner, line)) return false;
  const PointerGuard busy(desktop, Pointer::Busy);
  ExecuteCommand(desktop, ExecFlags::kWait, owner, line);
  return true;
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
  const std::string said = LastLineOf(outputFile);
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
