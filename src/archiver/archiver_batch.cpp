#include "archiver/archiver_batch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "archiver/arc_detect.h"
#include "archiver/arc_listing.h"
#include "archiver/archiver_file.h"
#include "archiver/batch_desktop.h"
#include "platform/file_descriptor.h"
#include "platform/write_all.h"

namespace qx {

namespace {

// A private directory for the list output, removed at the end.
class BatchWorkDirectory {
 public:
  BatchWorkDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qx-list.XXXXXX";
    if (mkdtemp(pattern.data())) name_ = pattern;
  }
  ~BatchWorkDirectory() {
    std::error_code ec;
    if (!name_.empty()) std::filesystem::remove_all(name_, ec);
  }
  BatchWorkDirectory(const BatchWorkDirectory&) = delete;
  BatchWorkDirectory& operator=(const BatchWorkDirectory&) = delete;
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

bool LoadForBatch(ArcTypeList& list, Desktop& desktop) {
  const int loaded = LoadArchivers(list, desktop);
  if (loaded == -1)
    std::fprintf(stderr, "qx: can't find %s on PATH, DPATH, XPATH or the QX data directories\n",
                 kArchiverFileName);
  return loaded == 0;
}

// Why a file was not recognised: it cannot be read, or it is no known archive.
void ReportUnrecognised(const std::string& file) {
  if (!OpenForReading(file).valid()) {
    std::fprintf(stderr, "qx: %s: %s\n", file.c_str(), std::strerror(errno));
    return;
  }
  std::fprintf(stderr, "qx: %s: not a recognised archive\n", file.c_str());
}

// Writes the members' lines to standard output, one a line, as the listing
// cuts them: a batch at a time.
class PrintingSink : public ListingSink {
 public:
  void listed(ArcEntryList&& batch) override {
    out_.clear();
    for (const ArcEntry entry : batch) {
      out_ += entry.line;
      out_ += '\n';
    }
    written_ = WriteAll(STDOUT_FILENO, out_) && written_;
  }
  // A batch run answers No to every question, so a listing starts over only
  // before its first member, with nothing written.
  void restart() override {}
  bool written() const { return written_; }

 private:
  std::string out_;
  bool written_ = true;
};

}  // namespace

int RunListBatch(const std::string& archive) {
  if (archive.empty()) {  // listing takes an empty name for nothing to list, silently
    std::fprintf(stderr, "qx: --list needs the name of an archive\n");
    return 1;
  }
  BatchDesktop desktop;
  ArcTypeList list;
  if (!LoadForBatch(list, desktop)) return 2;
  BatchWorkDirectory work;
  if (work.name().empty()) {
    std::fprintf(stderr, "qx: can't make a work directory: %s\n", std::strerror(errno));
    return 1;
  }
  ArchiverDetails noEditor;
  PrintingSink printer;
  ListingContext context{list, desktop, noEditor};
  context.sink = &printer;
  const std::optional<ArchiveListing> listing = ListArchive(context, archive, work.name());
  if (!listing) {
    if (access(archive.c_str(), F_OK) != 0) return 1;  // "not found" has been said
    if (!DetectArcType(list, archive))
      ReportUnrecognised(archive);
    else
      std::fprintf(stderr, "qx: %s: could not be listed\n", archive.c_str());
    return 1;
  }
  std::fprintf(stderr, "%s\n", listing->type->id.c_str());
  return printer.written() ? 0 : 1;
}

int RunDetectBatch(const std::string& file) {
  BatchDesktop desktop;
  ArcTypeList list;
  if (!LoadForBatch(list, desktop)) return 2;
  const ArcType* type = DetectArcType(list, file);
  if (!type) {
    ReportUnrecognised(file);
    return 1;
  }
  std::printf("%s\n", type->id.c_str());
  return 0;
}

}  // namespace qx
