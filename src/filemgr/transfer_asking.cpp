#include "filemgr/transfer_asking.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <vector>

#include "filemgr/copy_move_request.h"
#include "filemgr/directory_copy.h"
#include "filemgr/directory_op.h"
#include "frame/message_catalogue.h"

namespace qx {
namespace {

// Failures where trying again can help once the user has acted: space
// freed, a permission or a mount changed, a file let go.
bool RetryMayHelp(int result) {
  switch (result) {
    case ENOSPC: case EDQUOT: case EACCES: case EPERM: case EROFS: case EBUSY: case ETXTBSY:
      return true;
    default: return false;
  }
}

// NextFile for thousands of small entries: the window messages run every
// tenth of a second rather than before each entry (the progress window runs
// them between, and repaints each time: many repaints cost the copy time);
// Cancel is seen at once as the next entry starts.
class PumpEvery {
 public:
  bool next(Desktop& desktop, OperationProgress& progress) {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < kEvery) return !progress.cancelled();
    last_ = now;
    return NextFile(desktop, progress);
  }

 private:
  static constexpr std::chrono::milliseconds kEvery{100};
  std::chrono::steady_clock::time_point last_{};
};

std::vector<std::uint64_t> SizesOf(const std::vector<TreeEntry>& entries) {
  std::vector<std::uint64_t> sizes;
  sizes.reserve(entries.size());
  for (const TreeEntry& entry : entries) sizes.push_back(entry.size);
  return sizes;
}

// Says why the transfer failed and, in a run, asks what next, under the arrow.
Answer AskAbout(TransferAsking& asking, int result, const std::string& name,
                const std::string& shown) {
  Desktop& desktop = asking.desktop;
  desktop.setPointer(Pointer::Arrow);
  const std::string why = TransferFailureText(result);
  Answer answer = Answer::Cancel;
  if (!asking.inRun)
    Tell(desktop, asking.owner, msg::kTransferFailed, asking.verb, name, shown, why);
  else if (RetryMayHelp(result))
    answer = Tell(desktop, asking.owner, msg::kTransferFailedRetry, asking.verb, name, shown, why);
  else
    answer = Tell(desktop, asking.owner, msg::kTransferFailedInRun, asking.verb, name, shown, why);
  return answer;
}

}  // namespace

FileEnd AttemptAsking(TransferAsking& asking, const std::string& name, const std::string& shown,
                      const std::function<int()>& attempt) {
  for (;;) {
    const int result = attempt();
    if (result == kTransferDone) return FileEnd::Done;
    if (result == kTransferCancelled) return FileEnd::Stop;
    if (asking.skipAll) return FileEnd::Skipped;
    const Answer answer = AskAbout(asking, result, name, shown);
    if (answer == Answer::Retry) continue;
    if (answer == Answer::SkipAll) asking.skipAll = true;
    return answer == Answer::Skip || answer == Answer::SkipAll ? FileEnd::Skipped
                                                                : FileEnd::Stop;
  }
}

bool InsideDirectory(const std::string& from, const std::string& to) {
  std::error_code error;
  const std::string top = std::filesystem::canonical(from, error).string();
  if (error) return false;
  const std::string into = std::filesystem::canonical(ParentDirectory(to), error).string() + "/";
  if (error) return false;
  const std::string prefix = top == "/" ? top : top + "/";
  return into.compare(0, prefix.size(), prefix) == 0;
}

bool RefusedIntoItself(TransferAsking& asking, const std::string& from, const std::string& to) {
  if (!InsideDirectory(from, to)) return false;
  const bool inRun = asking.inRun;
  asking.inRun = false;
  AttemptAsking(asking, from, to, [] { return kTransferIntoSource; });
  asking.inRun = inRun;
  return true;
}

bool NextFile(Desktop& desktop, OperationProgress& progress) {
  if (desktop.pumpMessages()) {
    desktop.requestQuit();
    return false;
  }
  return !progress.cancelled();
}

TreeEnd CopyTreeAsking(TransferAsking& asking, FileOpDialogs& dialogs, const std::string& title,
                       const std::string& from, const std::string& to) {
  int error = 0;
  const std::vector<TreeEntry> entries = ListTree(from, error);
  if (entries.empty()) {
    AttemptAsking(asking, from, to, [error] { return error; });
    return TreeEnd::Stopped;
  }
  OperationProgress progress(dialogs, asking.owner, title, SizesOf(entries));
  const PointerGuard busy(asking.desktop, Pointer::Busy);
  TreeEnd end = TreeEnd::Complete;
  PumpEvery pump;
  TreeCopy tree(from, to);
  std::vector<const TreeEntry*> made;  // the directories made, to finish last
  const std::string* skipped = nullptr;  // the directory passed over with its contents
  for (std::size_t i = 0; i < entries.size() && end != TreeEnd::Stopped; ++i) {
    const TreeEntry& entry = entries[i];
    if (skipped && IsBelow(entry.relative, *skipped)) continue;
    if (!pump.next(asking.desktop, progress)) {
      end = TreeEnd::Stopped;
      break;
    }
    progress.startFile(i, entry.relative.empty() ? from : entry.relative);
    const FileEnd step = AttemptAsking(asking, EntryPath(from, entry.relative),
                                       EntryPath(to, entry.relative),
                                       [&] { return tree.copy(entry, &progress); });
    progress.fileDone();
    if (step != FileEnd::Done) asking.desktop.setPointer(Pointer::Busy);  // after a question
    if (step == FileEnd::Stop) end = TreeEnd::Stopped;
    if (step == FileEnd::Skipped) end = TreeEnd::Partial;
    const bool directory = S_ISDIR(entry.mode);
    if (directory && step == FileEnd::Skipped) skipped = &entry.relative;
    if (directory && step == FileEnd::Done) made.push_back(&entry);
  }
  // Also after a stop: what was made gets its modes and times.
  for (auto at = made.rbegin(); at != made.rend(); ++at) tree.finish(**at);
  return end;
}

}  // namespace qx
