#pragma once
// The "To Archive" list of Build Archive: the files queued for the archive,
// full paths, kept sorted, each once. What the files add to the archiver's
// command line is limited, so that the line Build makes stays within what a
// command may hold.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/desktop.h"

namespace qx {

// What the queued files may add to the command line, quoted and with the
// blank before each.
inline constexpr std::size_t kQueueLimit = 10000;

enum class QueueAdd { Added, AlreadyQueued, Overflow };

class BuildQueue {
 public:
  explicit BuildQueue(bool descending = false) : descending_(descending) {}

  // Queues `path` in its sorted place. A path already queued (compared
  // exactly: Linux names are case-sensitive) is skipped; one that would take
  // the command line past kQueueLimit is refused.
  QueueAdd add(const std::string& path);
  void remove(const std::string& path);

  const std::vector<std::string>& items() const { return items_; }
  std::size_t count() const { return items_.size(); }
  // The characters of the queued paths, without separators (the length label).
  std::size_t length() const { return length_; }

 private:
  bool descending_;
  std::vector<std::string> items_;
  std::size_t length_ = 0;
  std::size_t commandBytes_ = 0;
};

// ">Add>": queues each of `names` (file names in `directory`) in turn. The
// first that would pass the limit shows "Buffer overflow; can't add more."
// and stops the adding; those before it stay queued. Returns how many were added.
std::size_t QueueFiles(Desktop& desktop, WindowId owner, BuildQueue& queue,
                       const std::string& directory, const std::vector<std::string>& names);

}  // namespace qx
