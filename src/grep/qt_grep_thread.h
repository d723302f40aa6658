#pragma once
// The grep search on a thread of its own. What it finds reaches the window in
// batches, as queued calls on the window's thread, a few times a second at
// most, so that a fast search never floods the window.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "grep/grep_request.h"

namespace qx {

// What a search found and reached since its last batch.
struct GrepProgress {
  std::uint32_t filesSearched = 0;
  std::string file;                   // the file being searched; empty: the same
  std::optional<std::uint32_t> line;  // the line reached in it
  std::vector<std::string> files;     // new files with matches
  std::vector<std::string> lines;     // new texts for the lines list
  int unopened = 0;                   // files that could not be opened
};

class GrepThread : public QObject {
 public:
  using ProgressHandler = std::function<void(GrepProgress&)>;
  using EndHandler = std::function<void(bool stopped)>;

  // The handlers run on the thread that owns this object.
  GrepThread(ProgressHandler onProgress, EndHandler onEnd, QObject* parent = nullptr);
  // Stops a running search and waits for its end.
  ~GrepThread() override;

  // Starts a search; false when the thread cannot start.
  bool start(GrepRequest request);
  // Ends the running search at its next line.
  void stop() { stop_ = true; }

 private:
  class BatchingSink;

  void post(GrepProgress progress);
  void finish();

  ProgressHandler onProgress_;
  EndHandler onEnd_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

}  // namespace qx
