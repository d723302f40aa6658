#include "filemgr/copy_into.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "filemgr/directory_commands.h"
#include "filemgr/directory_op.h"
#include "filemgr/file_op_shared.h"
#include "filemgr/operation_progress.h"
#include "filemgr/transfer_asking.h"
#include "frame/message_catalogue.h"

namespace qx {

namespace {

// A directory with everything it holds: copied entry by entry, or renamed
// (copied and removed across file systems). A name in the way is refused.
FileEnd TransferDirectory(FileOpDoors& doors, TransferAsking& asking, bool copy,
                          const std::string& from, const std::string& to,
                          const std::string& name, const std::string& shown) {
  if (struct stat st; lstat(to.c_str(), &st) == 0) {
    Tell(doors.desktop, asking.owner, msg::kPathnameExists, shown);
    return FileEnd::Skipped;
  }
  if (RefusedIntoItself(asking, from, to)) return FileEnd::Skipped;
  if (copy) {
    const TreeEnd end = CopyTreeAsking(asking, doors.dialogs, "QX: Copy", from, to);
    DeleteTreeCacheOf(to);
    return end == TreeEnd::Complete  ? FileEnd::Done
           : end == TreeEnd::Partial ? FileEnd::Skipped
                                     : FileEnd::Stop;
  }
  // Across file systems the move says itself what went wrong and takes a
  // failed copy away again; it also drops the tree caches it made stale.
  return AttemptAsking(asking, name, shown, [&] {
    return MoveDirectoryTo(doors.desktop, doors.dialogs, asking.owner, from, to);
  });
}

// The name `source` keeps in `into`; none when it is there already.
std::optional<std::string> NameInto(const std::string& source, const std::string& into) {
  const std::string name = LastName(source);
  if (name.empty() || name == "." || name == ".." || SameFile(source, InDirectory(into, name)))
    return std::nullopt;
  return name;
}

}  // namespace

void TransferInto(FileOpDoors& doors, WindowId owner, const std::vector<std::string>& sources,
                  const std::vector<std::string>& names, const std::string& into,
                  const std::string& shownInto, TransferMode mode, OperationOutcome& out) {
  const bool copy = mode == TransferMode::Copy;
  OperationProgress progress(doors.dialogs, owner, copy ? "QX: Copy" : "QX: Move", sources);
  TransferAsking asking{doors.desktop, owner, copy ? "Copy" : "Move", sources.size() > 1};
  for (std::size_t i = 0; i < sources.size() && NextFile(doors.desktop, progress); ++i) {
    const std::string& name = names[i];
    // The name as it is: a file called "~" lands here, not in the home directory.
    const std::string destination = InDirectory(into, name);
    progress.startFile(i, name);
    FileEnd end = FileEnd::Skipped;
    if (IsDirectoryItself(sources[i])) {
      end = TransferDirectory(doors, asking, copy, sources[i], destination, name,
                              shownInto + name);
    } else if (MayReplace(doors.desktop, owner, sources[i], destination)) {
      end = AttemptAsking(asking, name, shownInto + name, [&] {
        const PointerGuard busy(doors.desktop, Pointer::Busy);
        return TransferFile(mode, sources[i], destination, &progress);
      });
    }
    if (end == FileEnd::Stop) break;
    if (end == FileEnd::Done && !copy) out.unlisted.push_back(name);
    progress.fileDone();
  }
}

bool AllIn(const std::vector<std::string>& sources, const std::string& into) {
  return std::none_of(sources.begin(), sources.end(), [&](const std::string& source) {
    return NameInto(source, into).has_value();
  });
}

OperationOutcome TransferDropped(FileOpDoors& doors, WindowId owner,
                                 const std::vector<std::string>& sources,
                                 const std::string& into, TransferMode mode) {
  OperationOutcome out;
  std::vector<std::string> moving, names;
  for (const std::string& source : sources)
    if (std::optional<std::string> name = NameInto(source, into)) {
      moving.push_back(source);
      names.push_back(std::move(*name));
    }
  if (moving.empty()) return out;
  const std::string shownInto = into.ends_with('/') ? into : into + "/";
  TransferInto(doors, owner, moving, names, into, shownInto, mode, out);
  out.unlisted.clear();  // names of other directories; the lists are read again
  out.rescanFiles = out.rescanDirectories = true;
  return out;
}

}  // namespace qx
