#include "archiver/arc_listing.h"

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "archiver/arc_detect.h"
#include "archiver/archiver_file.h"
#include "archiver/archiver_program_check.h"
#include "archiver/archiver_said.h"
#include "archiver/listing_parser.h"
#include "archiver/password_wanted.h"
#include "frame/file_search.h"
#include "frame/message_catalogue.h"
#include "frame/text_helpers.h"
#include "launch/execute.h"
#include "launch/launch_flags.h"
#include "platform/piped_command.h"
#include "platform/shell_command.h"

namespace qx {

namespace {

constexpr std::int32_t kMaxSensiblePos = 50;
// The command processor's answers for a command that was not found or not runnable.
constexpr int kCommandNotRunnable = 126;
constexpr int kCommandNotFound = 127;

// How much of an output that yielded no lines is searched for a password question.
constexpr std::size_t kPasswordLook = std::size_t{16} << 20;

// A file of its own in `workDir` for the list command's error output (listings
// of several windows may run at once); /dev/null when none can be made.
std::string MakeErrorFile(const std::string& workDir) {
  std::string path = workDir + "/ARCERR.XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return "/dev/null";
  close(fd);
  return path;
}

// What the archiver said when it ended with an error or wrote one.
struct ArchiverComplaint {
  int exitCode = 0;
  std::string said;
};

// Removes the file if it is there.
void RemoveIfPresent(const std::string& path) { unlink(path.c_str()); }

std::string FullName(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.string();
}

const char* IdOf(const ArcType& type) { return type.id.empty() ? "<unknown>" : type.id.c_str(); }

void WarnIfBungled(ListingContext& context, const ArcType& type) {
  if (MaxListingPos(type) > kMaxSensiblePos)
    Tell(context.desktop, context.owner, msg::kBungledArchiverInfo);
}

// Hands the cut members to the context's sink, or keeps them for the result.
class Delivery {
 public:
  explicit Delivery(ListingSink* sink) : sink_(sink) {}

  void give(ArcEntryList&& batch) {
    if (batch.empty()) return;
    count_ += batch.size();
    if (sink_)
      sink_->listed(std::move(batch));
    else
      kept_.append(std::move(batch));
  }
  void restart() {
    if (count_ == 0) return;
    count_ = 0;
    if (sink_)
      sink_->restart();
    else
      kept_ = ArcEntryList();
  }
  ArcEntryList take() { return std::exchange(kept_, ArcEntryList()); }

 private:
  ListingSink* sink_;
  std::size_t count_ = 0;
  ArcEntryList kept_;
};

// The outcome of cutting one output with one entry.
struct CutResult {
  bool readable = true;
  bool quit = false;  // the application was told to quit meanwhile
  bool endSeen = false;
  bool outOfMemory = false;
  std::size_t count = 0;
  PlacedEntries aside;  // members whose names another listing is to give
};

CutResult ResultOf(ListingParser& parser) {
  CutResult result;
  result.endSeen = parser.endSeen();
  result.outOfMemory = parser.outOfMemory();
  result.count = parser.count();
  result.aside = parser.takeAside();
  return result;
}

// An entry whose listing cannot carry some names ("caret") leaves those
// members to the next entry of its signature, when there is one.
void SetAsideForNext(ListingParser& parser, const ListingContext& context, const ArcType& type) {
  if (type.caretNames && context.list.NextSameSignature(&type)) parser.setAsideInexact();
}

// Cuts the kept output again with `type`, pumping messages between pieces.
CutResult CutKeptOutput(ListingContext& context, const ListOutput& output, const ArcType& type,
                        Delivery& delivery) {
  ListingParser parser(type);
  SetAsideForNext(parser, context, type);
  bool quit = false;
  const bool readable = output.read([&](std::string_view piece) {
    parser.feed(piece);
    delivery.give(parser.takeEntries());
    quit = context.desktop.pumpMessages();
    return !quit && !parser.done();
  });
  parser.finish();
  delivery.give(parser.takeEntries());
  CutResult result = ResultOf(parser);
  result.readable = readable;
  result.quit = quit;
  return result;
}

struct StreamedRun {
  CommandRun run;
  CutResult cut;
};

// Runs the list command and cuts its output with `type` as it arrives, on the
// reading thread; the members reach `delivery` on this one, between pumps.
StreamedRun RunAndCut(ListingContext& context, const ShellCommand& command, const ArcType& type,
                      ListOutput& output, const std::string& directory, Delivery& delivery) {
  ListingParser parser(type);
  SetAsideForNext(parser, context, type);
  std::mutex mutex;
  ArcEntryList ready;
  const auto take = [&](std::string_view piece) {
    output.write(piece);
    if (parser.done()) return;
    parser.feed(piece);
    ArcEntryList batch = parser.takeEntries();
    const std::lock_guard lock(mutex);
    ready.append(std::move(batch));
  };
  const auto handOn = [&] {
    ArcEntryList batch;
    {
      const std::lock_guard lock(mutex);
      batch = std::exchange(ready, ArcEntryList());
    }
    delivery.give(std::move(batch));
  };
  StreamedRun streamed;
  streamed.run = RunCommandProcessorPiped(command, context.desktop, directory, take, handOn);
  // The reading has ended: the parser is this thread's now.
  if (streamed.run.cancelled || streamed.run.quitRequested) return streamed;
  parser.finish();
  delivery.give(parser.takeEntries());
  streamed.cut = ResultOf(parser);
  return streamed;
}

// Shows the kept output to Archiver Details as the file ARCTMP.$$$ for as
// long as the dialog is open.
bool EditWithOutput(ListingContext& context, const ArcType* type, const ListOutput& output,
                    const std::string& listFile, const std::string& path) {
  output.saveAs(listFile);
  const bool edited = context.details.edit(context.owner, context.list, type, listFile, path);
  RemoveIfPresent(listFile);
  return edited;
}

// Whether the output holds the entry's start line.
bool OutputHoldsStart(const ListOutput& output, const ArcType& type) {
  ListingParser parser(type);
  output.read([&](std::string_view piece) {
    parser.feed(piece);
    parser.takeEntries();
    return !parser.started();
  });
  parser.finish();
  return parser.started();
}

// The archive's list is encrypted: asks, and lists it in a terminal where the
// archiver asks for the password itself, its output copied into the list
// file and from there into `output`. False when the user declines or the list
// did not come (a wrong password); the archive is not blamed.
bool ListInTerminal(ListingContext& context, const ArcType& type, const std::string& archive,
                    const std::string& listFile, const std::string& directory,
                    ListOutput& output) {
  if (Tell(context.desktop, context.owner, msg::kListEncrypted, archive) != Answer::Yes)
    return false;
  RemoveIfPresent(listFile);
  const ShellCommand line =
      ShellCommand::FromUser(*type.listCmd).addWord(archive).addUserText("| tee").addWord(listFile);
  ExecuteCommand(context.desktop, ExecFlags::kWindowedSession | ExecFlags::kRelated,
                 context.owner, line, directory);
  const bool loaded = output.loadFrom(listFile);
  RemoveIfPresent(listFile);
  if (loaded && OutputHoldsStart(output, type)) return true;
  Tell(context.desktop, context.owner, msg::kNotListed, archive);
  return false;
}

// Cuts the kept output with `type`, going on to entries of the same signature
// when it yields no lines; `first` is the cut already made while the command
// ran. The entry whose lines were delivered, or none; the members it set
// aside go to `aside`; `runInstead` is the entry to run next, when one with
// another list command may list what the archiver could not. After the archiver's
// `complaint` an output without members or its end line is its doing: it is
// said in its words, and the entry is not blamed.
const ArcType* ParseListing(ListingContext& context, const ListOutput& output,
                            const std::string& listFile, const std::string& path,
                            const ArcType* type, Delivery& delivery,
                            std::optional<CutResult> first,
                            const std::optional<ArchiverComplaint>& complaint,
                            PlacedEntries& aside, const ArcType*& runInstead) {
  const ArcType* firstTried = nullptr;
  const std::optional<std::string> ranCommand = type->listCmd;
  for (;;) {
    CutResult read;
    if (first) {
      read = *std::exchange(first, std::nullopt);
    } else {
      WarnIfBungled(context, *type);
      delivery.restart();
      read = CutKeptOutput(context, output, *type, delivery);
    }
    if (!read.readable) {
      Tell(context.desktop, context.owner, msg::kNoListFile);
      return nullptr;
    }
    if (read.quit) {
      context.quitSeen = true;
      return nullptr;
    }
    if (read.outOfMemory) Tell(context.desktop, context.owner, msg::kOutOfMemory);
    if (read.count == 0) {
      if (const ArcType* next = context.list.NextSameSignature(type)) {
        // Another archiver may read what this one could not (7z lists a zip
        // whose central directory is cut off): it runs its own command.
        if (complaint && next->listCmd != ranCommand) {
          runInstead = next;
          return nullptr;
        }
        if (!firstTried) firstTried = type;
        type = next;
        continue;
      }
      if (complaint) {
        Tell(context.desktop, context.owner, msg::kArchiverCouldNotList, path,
             complaint->exitCode, AfterBlankLine(complaint->said));
        return nullptr;
      }
      if (Tell(context.desktop, context.owner, msg::kListedNoFiles, IdOf(*type)) ==
              Answer::Yes &&
          EditWithOutput(context, type, output, listFile, path))
        continue;
      return nullptr;
    }
    if (type->endList && !read.endSeen && !complaint &&
        Tell(context.desktop, context.owner, msg::kNoEndOfList) == Answer::Yes) {
      delivery.restart();
      if (EditWithOutput(context, type, output, listFile, path)) continue;
      return nullptr;
    }
    if (firstTried) {
      context.list.moveBefore(type, firstTried);
      SaveArchivers(context.list, context.desktop);
    }
    aside = std::move(read.aside);
    return type;
  }
}

// The archiver's complaint when the list command ended with an error or wrote
// one; the error output is gone afterwards.
std::optional<ArchiverComplaint> ComplaintOf(const CommandRun& run, const std::string& errorFile) {
  const std::string said = LastLinesOf(errorFile);
  if (errorFile != "/dev/null") RemoveIfPresent(errorFile);
  if (!run.started || run.cancelled || run.quitRequested) return std::nullopt;
  if (run.exitCode == 0 && said.empty()) return std::nullopt;
  return ArchiverComplaint{run.exitCode, said};
}

// The members at `places` as the entry after `type` of the same signature
// lists them; none when it cannot run or ends with an error.
PlacedEntries ListAgainAt(ListingContext& context, const ArcType& type, const std::string& archive,
                          const std::string& directory, std::vector<std::size_t> places) {
  const ArcType* next = context.list.NextSameSignature(&type);
  if (!next || !next->listCmd || !next->startList || next->namePos < 0 ||
      !ArchiverProgramFound(*next->listCmd, directory))
    return {};
  ListingParser parser(*next);
  parser.keepOnly(std::move(places));
  const CommandRun run = RunCommandProcessorPiped(
      ShellCommand::FromUser(*next->listCmd).addWord(archive).addUserText("2>/dev/null"),
      context.desktop, directory,
      [&](std::string_view piece) {
        if (!parser.done()) parser.feed(piece);
      },
      [] {});
  if (run.quitRequested) context.quitSeen = true;
  if (!run.started || run.cancelled || run.quitRequested || run.exitCode != 0) return {};
  parser.finish();
  return parser.takeAside();
}

// Hands on the members set aside, named by the next entry's listing where it
// names them exactly; the others as the first listing showed them.
void DeliverAside(ListingContext& context, const ArcType& type, const std::string& archive,
                  const std::string& directory, PlacedEntries aside, Delivery& delivery) {
  if (aside.entries.empty()) return;
  const PlacedEntries again = ListAgainAt(context, type, archive, directory, aside.places);
  ArcEntryList named;
  std::size_t at = 0;
  for (std::size_t i = 0; i < aside.entries.size(); ++i) {
    while (at < again.places.size() && again.places[at] < aside.places[i]) ++at;
    const bool found = at < again.places.size() && again.places[at] == aside.places[i] &&
                       again.entries[at].exact;
    named.addCopy(found ? again.entries[at] : aside.entries[i]);
  }
  delivery.give(std::move(named));
}

}  // namespace

std::string ListFilePath(const std::string& workDir) { return workDir + "/" + kListFileName; }

std::optional<ArchiveListing> ListArchive(ListingContext& context, const std::string& path,
                                          const std::string& workDir) {
  if (path.empty()) return std::nullopt;
  const std::string fullName = FullName(path);
  // The list command runs in the work directory, whatever QX's own is.
  const std::string workPath = FullName(workDir);
  const std::string listFile = ListFilePath(workPath);
  Delivery delivery(context.sink);
  const ArcType* from = nullptr;
  for (;;) {
    if (!PathExists(fullName)) {
      Tell(context.desktop, context.owner, msg::kArchiveNotFound, fullName);
      return std::nullopt;
    }
    const ArcType* type = DetectArcType(context.list, fullName, from);
    if (!type) return std::nullopt;
    if (!type->listCmd || type->listCmd->empty() || !type->startList || type->namePos < 0) {
      Tell(context.desktop, context.owner, msg::kCantListType, IdOf(*type));
    } else if (ConfirmArchiverProgram(*type->listCmd, context.desktop, context.owner, workPath)) {
      ListOutput output(workPath);
      // A pipeline or a shell wrapper ends well without its archiver: the
      // program is looked for first, and missing it is a failed run.
      StreamedRun streamed;
      const std::string errorFile = MakeErrorFile(workPath);
      if (ArchiverProgramFound(*type->listCmd, workPath)) {
        WarnIfBungled(context, *type);
        delivery.restart();
        streamed = RunAndCut(context,
                             ShellCommand::FromUser(*type->listCmd)
                                 .addWord(fullName)
                                 .addUserText("2>")
                                 .addWord(errorFile),
                             *type, output, workPath, delivery);
      }
      std::optional<ArchiverComplaint> complaint = ComplaintOf(streamed.run, errorFile);
      const CommandRun& run = streamed.run;
      if (run.quitRequested) {
        context.quitSeen = true;
        return std::nullopt;
      }
      if (run.cancelled) {
        context.cancelled = true;
        context.cancelledType = type;
        return std::nullopt;
      }
      // A command the processor could not find or run prints nothing: no list output.
      const bool hasOutput = run.started && !((run.exitCode == kCommandNotFound ||
                                               run.exitCode == kCommandNotRunnable) &&
                                              output.empty());
      std::optional<CutResult> first = std::move(streamed.cut);
      if (hasOutput && streamed.cut.count == 0 && WantedPassword(output.head(kPasswordLook))) {
        if (!ListInTerminal(context, *type, fullName, listFile, workPath, output))
          return std::nullopt;
        first.reset();
        complaint.reset();  // the list came in the terminal, with the password
      }
      if (hasOutput) {
        PlacedEntries aside;
        const ArcType* runInstead = nullptr;
        if (const ArcType* producer = ParseListing(context, output, listFile, fullName, type,
                                                   delivery, first, complaint, aside, runInstead)) {
          DeliverAside(context, *producer, fullName, workPath, std::move(aside), delivery);
          if (complaint)
            Tell(context.desktop, context.owner, msg::kListingIncomplete, fullName,
                 complaint->exitCode, AfterBlankLine(complaint->said));
          return ArchiveListing{delivery.take(), producer, complaint.has_value()};
        }
        if (runInstead) {
          from = runInstead;
          continue;
        }
        // The archiver has said what went wrong; the next entry would only say it again.
        if (context.quitSeen || complaint) return std::nullopt;
      } else if (!context.list.NextSameSignature(type)) {
        if (Tell(context.desktop, context.owner, msg::kListFailed) != Answer::Yes ||
            !context.details.edit(context.owner, context.list, type, std::nullopt, fullName))
          return std::nullopt;
        from = type;
        continue;
      }
    }
    from = context.list.NextSameSignature(type);
    if (!from) return std::nullopt;
  }
}

}  // namespace qx
