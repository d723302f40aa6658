#include "filemgr/qt_file_list_fill.h"

#include <QThread>
#include <atomic>
#include <cerrno>
#include <memory>

#include "frame/frame_state.h"

namespace qx {

namespace {

constexpr int kFileSemWaitMs = 10000;

}  // namespace

struct FileListFill::Job {
  std::string directory;
  FileListOptions options;
  std::atomic<bool> stale{false};
  std::optional<DirectoryListing> listing;
  int error = 0;

  void run() {
    const bool held = TheFrame().FileSem.wait(kFileSemWaitMs);
    listing = ListDirectory(directory, options, &stale);
    if (!listing) error = errno;
    if (held) TheFrame().FileSem.release();
  }
};

// A reading still under way stops at its next check; it is waited for, so
// that none outlives the process's shared state when QX ends.
FileListFill::~FileListFill() {
  if (current_) current_->stale = true;
  for (const QPointer<QThread>& thread : threads_)
    if (thread) thread->wait();
}

void FileListFill::start(const std::string& directory, const FileListOptions& options) {
  if (current_) current_->stale = true;
  auto job = std::make_shared<Job>();
  job->directory = directory;
  job->options = options;
  current_ = job;
  ++running_;
  // The thread holds the job, never the window: a window closed meanwhile
  // only loses the connection below.
  QThread* thread = QThread::create([job] { job->run(); });
  threads_.removeAll(nullptr);
  threads_.append(thread);
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  connect(thread, &QThread::finished, this, [this, job] {
    --running_;
    if (job->stale || job != current_) return;
    current_.reset();
    done_(std::move(job->listing), job->error);
  });
  thread->start();
}

}  // namespace qx
