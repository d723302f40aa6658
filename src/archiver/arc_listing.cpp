#include "archiver/arc_listing.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "archiver/arc_detect.h"
#include "archiver/archiver_file.h"
#include "archiver/archiver_program_check.h"
#include "archiver/password_wanted.h"
#include "frame/file_search.h"
#include "frame/messages.h"
#include "frame/open_stream.h"
#include "frame/text_helpers.h"
#include "launch/execute.h"
#include "launch/launch_flags.h"
#include "platform/command_processor.h"
#include "platform/shell_command.h"

namespace qx {

namespace {

constexpr std::int32_t kMaxSensiblePos = 50;
constexpr int kLinesPerPump = 256;
// The command processor's answers for a command that was not found or not runnable.
constexpr int kCommandNotRunnable = 126;
constexpr int kCommandNotFound = 127;

constexpr const char* kListFailed =
    "List attempt failed.  Possible causes:\r\ro The archiver isn't where you say it is in "
    "ARCHIVER.BB2, or you don't say where it is and it's not on your PATH.\ro You tried to use "
    "a DOS version of an archiver; possibly it was encountered first along the PATH.\ro There "
    "were insufficient system resources to start the archiver.\ro The list command is very, "
    "very wrong.\r\rReview archiver details and retry?";
constexpr const char* kNoFiles =
    "Weird:  no files.\rYou might want to check your  ARCHIVER.BB2 entry for type %s.  This "
    "might be a damaged archive, a file that smells like an archive but really isn't, or you "
    "may have your start-of-list string wrong, or you may have the field offsets all fouled "
    "up.  At a guess.\r\rPlease take the time to verify your start-of-list string before "
    "asking for help.\r\rReview archiver entry and retry?";
constexpr const char* kNoEndLine =
    "Warning:  End-of-list string not found.  There may have been more files than I could "
    "handle, or this may be a damaged archive, or the archiver versions may be disparate, or "
    "you may just have the wrong end-of-list string in ARCHIVER.BB2.\r\rReview archiver entry "
    "and retry?";

constexpr MessageKind kQuestion{Buttons::YesNo, Icon::Warning};

bool IsEmptyFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && st.st_size == 0;
}

// Removes the file if it is there; false when it stays.
bool RemoveIfPresent(const std::string& path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

std::string FullName(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.string();
}

const char* IdOf(const ArcType& type) { return type.id.empty() ? "<unknown>" : type.id.c_str(); }

// The outcome of reading one list output with one entry.
struct ReadResult {
  bool opened = false;
  bool quit = false;     // the application was told to quit meanwhile
  bool endSeen = false;
  ArcEntryList entries;
};

class LineReader {
 public:
  explicit LineReader(std::FILE* file) : file_(file) {}
  ~LineReader() { std::free(buffer_); }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next whole line without its trailing carriage returns and line feeds.
  std::optional<std::string_view> next() {
    const ssize_t n = getline(&buffer_, &room_, file_);
    if (n < 0) return std::nullopt;
    std::string_view line(buffer_, static_cast<std::size_t>(n));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
  }

 private:
  std::FILE* file_;
  char* buffer_ = nullptr;
  std::size_t room_ = 0;
};

ReadResult ReadListFile(ListingContext& context, const std::string& listFile,
                        const ArcType& type) {
  ReadResult result;
  std::optional<Stream> in = OpenStream(listFile, "r", ShareMode::DenyNone);
  if (!in) return result;
  result.opened = true;
  struct stat st;
  if (fstat(fileno(in->file()), &st) == 0) result.entries.reserve(static_cast<std::size_t>(st.st_size));
  LineReader reader(in->file());
  bool started = false;
  int untilPump = kLinesPerPump;
  while (auto line = reader.next()) {
    if (!started) {
      started = type.startList && *line == *type.startList;
      continue;
    }
    if (type.endList && *line == *type.endList) {
      result.endSeen = true;
      break;
    }
    const std::string_view text = TrimmedText(*line);
    if (text.empty()) continue;
    const ListingWords words = CutListingLine(CutsUntrimmed(type) ? *line : text, type);
    if (words.name) {
      try {
        result.entries.add(words);
      } catch (const std::bad_alloc&) {
        ShowOutOfMemory(context.desktop, Buttons::Enter, context.owner);
        break;
      }
    }
    if (--untilPump == 0) {
      untilPump = kLinesPerPump;
      if (context.desktop.pumpMessages()) {
        result.quit = true;
        break;
      }
    }
  }
  return result;
}

// Whether the file holds the line `wanted`.
bool FileHoldsLine(const std::string& path, const std::string& wanted) {
  std::optional<Stream> in = OpenStream(path, "r", ShareMode::DenyNone);
  if (!in) return false;
  LineReader reader(in->file());
  while (auto line = reader.next())
    if (*line == wanted) return true;
  return false;
}

// The archive's list is encrypted: asks, and lists it in a terminal where the
// archiver asks for the password, its output copied into the list file.
// False when the user declines or the list did not come (a wrong password);
// the archive is not blamed.
bool ListInTerminal(ListingContext& context, const ArcType& type, const std::string& archive,
                    const std::string& listFile, const std::string& directory) {
  if (ShowMessage(context.desktop, {Buttons::YesNo, Icon::None}, context.owner,
                  "The list of \"%s\" is encrypted.  List it in a terminal, where the archiver "
                  "asks for the password itself?",
                  archive.c_str()) != Answer::Yes)
    return false;
  RemoveIfPresent(listFile);
  const ShellCommand line =
      ShellCommand::FromUser(*type.listCmd).addWord(archive).addUserText("| tee").addWord(listFile);
  ExecuteCommand(context.desktop, ExecFlags::kWindowedSession | ExecFlags::kRelated,
                 context.owner, line, directory);
  if (FileHoldsLine(listFile, *type.startList)) return true;
  ShowMessage(context.desktop, {Buttons::Cancel, Icon::Warning}, context.owner,
              "\"%s\" was not listed; the password may have been wrong.", archive.c_str());
  return false;
}

}  // namespace

std::string ListFilePath(const std::string& workDir) { return workDir + "/" + kListFileName; }

std::optional<ArcEntryList> ParseListing(ListingContext& context, const std::string& listFile,
                                         const std::string& path, const ArcType* type,
                                         const ArcType** producer) {
  const ArcType* firstTried = nullptr;
  for (;;) {
    if (MaxListingPos(*type) > kMaxSensiblePos)
      ShowMessage(context.desktop, {Buttons::Enter, Icon::Warning}, context.owner,
                  "Probably bunged-up archiver info...shame on you.");
    ReadResult read = ReadListFile(context, listFile, *type);
    if (!read.opened) {
      ShowMessage(context.desktop, {Buttons::Cancel, Icon::Warning}, context.owner,
                  "Can't open list file; bad doo-doo.");
      return std::nullopt;
    }
    if (read.quit) {
      context.quitSeen = true;
      return std::nullopt;
    }
    if (read.entries.empty()) {
      if (const ArcType* next = context.list.NextSameSignature(type)) {
        if (!firstTried) firstTried = type;
        type = next;
        continue;
      }
      if (ShowMessage(context.desktop, kQuestion, context.owner, kNoFiles, IdOf(*type)) ==
              Answer::Yes &&
          context.details.edit(context.owner, context.list, type, listFile, path))
        continue;
      return std::nullopt;
    }
    if (type->endList && !read.endSeen &&
        ShowMessage(context.desktop, kQuestion, context.owner, "%s", kNoEndLine) == Answer::Yes) {
      if (context.details.edit(context.owner, context.list, type, listFile, path)) continue;
      return std::nullopt;
    }
    if (firstTried) {
      context.list.moveBefore(type, firstTried);
      SaveArchivers(context.list, context.desktop);
    }
    if (producer) *producer = type;
    return std::move(read.entries);
  }
}

std::optional<ArchiveListing> ListArchive(ListingContext& context, const std::string& path,
                                          const std::string& workDir) {
  if (path.empty()) return std::nullopt;
  const std::string fullName = FullName(path);
  // The list command runs in the work directory, whatever QX's own is.
  const std::string workPath = FullName(workDir);
  const std::string listFile = ListFilePath(workPath);
  const ArcType* from = nullptr;
  for (;;) {
    if (!PathExists(fullName)) {
      ShowMessage(context.desktop, {Buttons::Cancel, Icon::Warning}, context.owner,
                  "File \"%s\" not found.", fullName.c_str());
      return std::nullopt;
    }
    const ArcType* type = DetectArcType(context.list, fullName, from);
    if (!type) return std::nullopt;
    if (!type->listCmd || type->listCmd->empty() || !type->startList || type->namePos < 0) {
      ShowMessage(context.desktop, {Buttons::Cancel, Icon::None}, context.owner,
                  "I lack sufficient info to list archives of type %s", IdOf(*type));
    } else {
      if (!RemoveIfPresent(listFile)) return std::nullopt;
      if (ConfirmArchiverProgram(*type->listCmd, context.desktop, context.owner, workPath)) {
        // A pipeline or a shell wrapper ends well without its archiver: the
        // program is looked for first, and missing it is a failed run.
        const bool found = ArchiverProgramFound(*type->listCmd, workPath);
        const CommandRun run = !found ? CommandRun{} :
            RunCommandProcessor(ShellCommand::FromUser(*type->listCmd).addWord(fullName), listFile,
                                context.desktop, workPath);
        if (run.quitRequested) {
          context.quitSeen = true;
          return std::nullopt;
        }
        // The user stopped the archiver: nothing to report.
        if (run.cancelled) return std::nullopt;
        // The output file is made before the command starts; a command the
        // processor could not find or run leaves it empty: no list output.
        if (!run.started || ((run.exitCode == kCommandNotFound ||
                              run.exitCode == kCommandNotRunnable) && IsEmptyFile(listFile)))
          RemoveIfPresent(listFile);
        if (PathExists(listFile) && FileSaysPasswordWanted(listFile) &&
            !ListInTerminal(context, *type, fullName, listFile, workPath))
          return std::nullopt;
        if (PathExists(listFile)) {
          const ArcType* producer = nullptr;
          if (auto entries = ParseListing(context, listFile, fullName, type, &producer))
            return ArchiveListing{std::move(*entries), producer};
          if (context.quitSeen) return std::nullopt;
        } else if (!context.list.NextSameSignature(type)) {
          if (ShowMessage(context.desktop, kQuestion, context.owner, "%s", kListFailed) !=
                  Answer::Yes ||
              !context.details.edit(context.owner, context.list, type, std::nullopt, fullName))
            return std::nullopt;
          from = type;
          continue;
        }
      }
    }
    from = context.list.NextSameSignature(type);
    if (!from) return std::nullopt;
  }
}

}  // namespace qx
