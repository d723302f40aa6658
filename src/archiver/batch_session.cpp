/*
 * Sets up and serves one batch run of qx. `open` loads ARCHIVER.BB2 through the shared
 * BatchDesktop and makes a private work directory. It registers an exit routine that removes the
 * directory, and the destructor runs that routine. `detect` and `list` then work against the
 * loaded archivers and that directory, reporting failures on standard error.
 */
#include "archiver/batch_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archiver/arc_detect.h"
#include "archiver/archiver_file.h"
#include "frame/private_directory.h"
#include "platform/exit_routines.h"
#include "platform/file_descriptor.h"

namespace qx {

namespace {

// Why a file was not recognised: it cannot be read, or it is no known archive.
void ReportUnrecognised(const std::string& file) {
  // errno is the reason the open just now failed.
  if (!OpenForReading(file).valid()) {
    std::fprintf(stderr, "qx: %s: %s\n", file.c_str(), std::strerror(errno));
    return;
  }
  std::fprintf(stderr, "qx: %s: not a recognised archive\n", file.c_str());
}

}  // namespace

// The work directory goes however the batch run ends, also by a signal.
constexpr const char* kRemoveWorkDirectory = "batch-work-directory";

// The routine registered in open, run here at a normal end.
BatchSession::~BatchSession() { RunExitRoutine(kRemoveWorkDirectory); }

int BatchSession::open() {
  const int loaded = LoadArchivers(archivers, desktop);
  // Only -1 still needs a message. LoadArchivers has already shown the message for -2, and both
  // results mean exit code 2.
  if (loaded == -1)
    std::fprintf(stderr, "qx: can't find %s on PATH, DPATH, XPATH or the QX data directories\n",
                 kArchiverFileName);
  if (loaded != 0) return kBatchUsage;
  workDirectory_ = MakeFreshPrivateDirectory();
  if (workDirectory_.empty()) {
    std::fprintf(stderr, "qx: can't make a work directory: %s\n", std::strerror(errno));
    return kBatchFailed;
  }
  // The lambda keeps its own copy of the path for the routine.
  AddExitRoutine(kRemoveWorkDirectory, [directory = workDirectory_] {
    RemoveDirectoryTree(directory);
  });
  return kBatchDone;
}

// A file that no entry recognises gets a reason printed for it.
const ArcType* BatchSession::detect(const std::string& file) {
  const ArcType* type = DetectArcType(archivers, file);
  if (!type) ReportUnrecognised(file);
  return type;
}

std::optional<ArchiveListing> BatchSession::list(const std::string& archive, ListingSink* sink) {
  ArchiverDetails noEditor;
  ListingContext context{archivers, desktop, noEditor};
  context.sink = sink;
  std::optional<ArchiveListing> listing = ListArchive(context, archive, workDirectory_);
  // A missing archive was already reported by ListArchive, so it gets nothing more here.
  if (listing || access(archive.c_str(), F_OK) != 0) return listing;  // "not found" was said
  // detect reports an unrecognised file itself, so only a recognised archive gets "could not be
  // listed".
  if (detect(archive)) std::fprintf(stderr, "qx: %s: could not be listed\n", archive.c_str());
  return listing;
}

}  // namespace qx
