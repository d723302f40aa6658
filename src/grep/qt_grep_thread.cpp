/*
 * Runs RunGrep on a std::thread and brings its results back to the thread owning the GrepThread.
 * BatchingSink gathers sink calls into one GrepProgress and posts it as a queued call once enough
 * time has passed since the last. finish, queued after the last batch, joins the thread and
 * reports the end. stop_ is the only state both threads touch.
 */
#include "grep/qt_grep_thread.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <system_error>

#include "grep/grep_search.h"

namespace qx {

namespace {

// The least time between two batches: longer as the lists grow, since the
// lists' views lay out all their rows again after every batch.
std::chrono::milliseconds BatchInterval(std::size_t rowsPosted) {
  constexpr std::size_t kFirst = 100, kLast = 400, kRowsPerMs = 1000;
  // 100 ms while nothing is posted, 250 ms after 150000 rows, 400 ms from 300000 rows on.
  return std::chrono::milliseconds(std::min(kFirst + rowsPosted / kRowsPerMs, kLast));
}

}  // namespace

class GrepThread::BatchingSink : public GrepSink {
 public:
  explicit BatchingSink(GrepThread& owner) : owner_(owner) {}

  void fileStarted(std::uint32_t filesSearched, const std::string& path) override {
    pending_.filesSearched = filesSearched;
    pending_.file = path;
    // The line reached belongs to the previous file, so it is dropped.
    pending_.line.reset();
    postWhenDue();
  }
  // Unopened files and found files do not post by themselves; they go out with the next batch.
  void cannotOpen(const std::string&) override { ++pending_.unopened; }
  void lineReached(std::uint32_t line) override {
    pending_.line = line;
    postWhenDue();
  }
  void fileFound(const std::string& path) override { pending_.files.push_back(path); }
  void lineFound(const std::string& text) override {
    pending_.lines.push_back(text);
    postWhenDue();
  }
  bool stopRequested() override { return owner_.stop_.load(std::memory_order_relaxed); }

  void post() {
    // Rows posted so far lengthen the interval before the next batch.
    rowsPosted_ += pending_.files.size() + pending_.lines.size();
    owner_.post(std::move(pending_));
    pending_ = {};
    last_ = std::chrono::steady_clock::now();
  }

 private:
  void postWhenDue() {
    if (std::chrono::steady_clock::now() - last_ >= BatchInterval(rowsPosted_)) post();
  }

  GrepThread& owner_;
  GrepProgress pending_;
  std::chrono::steady_clock::time_point last_{};
  std::size_t rowsPosted_ = 0;
};

GrepThread::GrepThread(ProgressHandler onProgress, EndHandler onEnd, QObject* parent)
    : QObject(parent), onProgress_(std::move(onProgress)), onEnd_(std::move(onEnd)) {}

GrepThread::~GrepThread() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool GrepThread::start(GrepRequest request) {
  // A thread is joinable until finish joins it, so a second search is refused until the first has
  // ended.
  if (thread_.joinable()) return false;
  stop_ = false;
  try {
    thread_ = std::thread([this, request = std::move(request)]() mutable {
      BatchingSink sink(*this);
      RunGrep(request, sink);
      // The last batch is sent even when it is empty; finish is queued after it, so the window
      // gets it before the end.
      sink.post();
      QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void GrepThread::post(GrepProgress progress) {
  QMetaObject::invokeMethod(
      this, [this, progress = std::move(progress)]() mutable { onProgress_(progress); },
      Qt::QueuedConnection);
}

void GrepThread::finish() {
  // The worker has only its return left by now.
  thread_.join();
  // Passes whether a stop was asked, even one that came after the last file was done.
  onEnd_(stop_);
}

}  // namespace qx
