// Loading a file into a TextBuffer in the background.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>

#include "viewer/text_buffer.h"

namespace qx {

namespace {

// The thread reads and indexes this much between two deliveries.
constexpr std::size_t kLoadPiece = 4 << 20;

// Reads up to `count` bytes at `offset` into `to`: fewer at the end of the
// file; -1 on a read error.
long ReadInto(int fd, char* to, std::size_t count, std::size_t offset) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(fd, to + done, count - done, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += std::size_t(got);
  }
  return long(done);
}

}  // namespace

// What the loading thread shares with the buffer's owner. The thread writes
// only the bytes of `loaded_` past those it has handed over, which the owner
// does not read before taking them in.
struct TextBuffer::Load {
  UniqueFd file;
  std::function<void()> arrived;
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable more;
  std::optional<TextPiece> pending;  // arrived, not yet taken in
  bool failed = false;
  std::thread thread;

  // Hands `piece` over, after any that the owner has not taken in yet.
  void deliver(TextPiece piece, bool readFailed) {
    {
      const std::lock_guard lock(mutex);
      failed = failed || readFailed;
      if (pending) piece.starts.insert(piece.starts.begin(), pending->starts.begin(),
                                       pending->starts.end());
      pending = std::move(piece);
    }
    more.notify_all();
    arrived();
  }

  void run(char* area, std::size_t capacity, std::size_t done, LineIndexer indexer) {
    while (!stop) {
      const long got =
          ReadInto(file.get(), area + done, std::min(kLoadPiece, capacity - done), done);
      if (got > 0) done += std::size_t(got);
      const bool last = got <= 0 || done == capacity;
      deliver(indexer.advance(std::string_view(area, done), last), got < 0);
      if (last) return;
    }
  }
};

TextBuffer::TextBuffer() = default;

TextBuffer::~TextBuffer() { stopLoading(); }

TextBuffer::LoadStart TextBuffer::load(UniqueFd file, std::size_t size, std::size_t first,
                                       std::function<void()> arrived) {
  clear();
  loaded_.reset(new (std::nothrow) char[std::max<std::size_t>(size, 1)]);
  if (!loaded_) return LoadStart::NoMemory;
  capacity_ = size;
  data_ = loaded_.get();
  LineIndexer indexer;
  const long got = ReadInto(file.get(), loaded_.get(), std::min(first, size), 0);
  const std::size_t done = got > 0 ? std::size_t(got) : 0;
  const bool last = got < 0 || done == size || done < std::min(first, size);
  take(indexer.advance(std::string_view(data_, done), last));
  if (got < 0) return LoadStart::ReadFailed;
  if (last) return LoadStart::Done;
  // Room for the lines the whole file will have if its lines are like its
  // first ones, so that taking in a piece seldom moves the index.
  starts_.reserve(std::size_t(double(starts_.size()) * size / done * 1.05));
  load_ = std::make_unique<Load>();
  load_->file = std::move(file);
  load_->arrived = std::move(arrived);
  load_->thread = std::thread(&Load::run, load_.get(), loaded_.get(), size, done,
                              std::move(indexer));
  return LoadStart::Loading;
}

bool TextBuffer::takeArrived() {
  if (!load_) return true;
  std::optional<TextPiece> piece;
  bool failed = false;
  {
    const std::lock_guard lock(load_->mutex);
    piece.swap(load_->pending);
    failed = load_->failed;
  }
  if (!piece) return true;
  const bool last = piece->last;
  take(std::move(*piece));
  if (last) stopLoading();
  return !failed;
}

void TextBuffer::waitForMore(int ms) {
  if (!load_) return;
  std::unique_lock lock(load_->mutex);
  load_->more.wait_for(lock, std::chrono::milliseconds(ms),
                       [this] { return load_->pending.has_value(); });
}

void TextBuffer::stopLoading() {
  if (!load_) return;
  load_->stop = true;
  load_->thread.join();
  load_.reset();
}

}  // namespace qx
