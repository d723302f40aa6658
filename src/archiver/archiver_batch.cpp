#include "archiver/archiver_batch.h"

#include <unistd.h>

#include <cstdio>

#include "archiver/batch_session.h"
#include "platform/write_all.h"

namespace qx {

namespace {

// Writes the members to standard output in the asked form as the listing
// cuts them: a batch at a time.
class PrintingSink : public ListingSink {
 public:
  explicit PrintingSink(ListFormat format) : format_(format) {}

  void listed(ArcEntryList&& batch) override {
    out_.clear();
    for (const ArcEntry entry : batch) AppendListRecord(out_, entry, format_);
    written_ = WriteAll(STDOUT_FILENO, out_) && written_;
  }
  // A batch run answers No to every question, so a listing starts over only
  // before its first member, with nothing written.
  void restart() override {}
  bool written() const { return written_; }

 private:
  ListFormat format_;
  std::string out_;
  bool written_ = true;
};

}  // namespace

int RunListBatch(const std::string& archive, ListFormat format) {
  BatchSession session;
  if (const int code = session.open()) return code;
  PrintingSink printer(format);
  const std::optional<ArchiveListing> listing = session.list(archive, &printer);
  if (!listing) return kBatchFailed;
  std::fprintf(stderr, "%s\n", listing->type->id.c_str());
  // A listing the archiver cut short with an error has been said to be
  // incomplete: what was printed is not the whole archive.
  return printer.written() && !listing->incomplete ? kBatchDone : kBatchFailed;
}

int RunDetectBatch(const std::string& file) {
  BatchSession session;
  if (const int code = session.open()) return code;
  const ArcType* type = session.detect(file);
  if (!type) return kBatchFailed;
  std::printf("%s\n", type->id.c_str());
  return kBatchDone;
}

}  // namespace qx
