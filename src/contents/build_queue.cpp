/*
 * Keeps the queue's paths sorted and each held once, with two running totals: the characters of
 * the paths, and the bytes they add to a command line (a blank plus the quoted word). Duplicates
 * are checked before the limit, so a repeated path reports AlreadyQueued even when the queue is
 * full.
 */
#include "contents/build_queue.h"

#include <algorithm>

#include "filemgr/list_order.h"
#include "frame/message_catalogue.h"
#include "platform/shell_command.h"

namespace qx {

namespace {

// The bytes `path` adds to a command line: a blank and the quoted word.
std::size_t CommandBytes(const std::string& path) {
  // Measured by quoting the path alone in an empty ShellCommand; the 1 is the blank before it.
  // remove subtracts the same figure, so the total never drifts.
  return 1 + ShellCommand().addWord(path).size();
}

}  // namespace

QueueAdd BuildQueue::add(const std::string& path) {
  if (std::find(items_.begin(), items_.end(), path) != items_.end()) return QueueAdd::AlreadyQueued;
  const std::size_t bytes = CommandBytes(path);
  // E.g. commandBytes_ 9990 and a path costing 13 bytes gives 10003 > 10000: Overflow, and nothing
  // changes.
  if (commandBytes_ + bytes > kQueueLimit) return QueueAdd::Overflow;
  const auto before = [this](const std::string& a, const std::string& b) {
    return descending_ ? ListsBefore(b, a) : ListsBefore(a, b);
  };
  // upper_bound on the same order keeps items_ sorted; descending_ only swaps the arguments of
  // ListsBefore.
  items_.insert(std::upper_bound(items_.begin(), items_.end(), path, before), path);
  length_ += path.size();
  commandBytes_ += bytes;
  return QueueAdd::Added;
}

void BuildQueue::remove(const std::string& path) {
  const auto it = std::find(items_.begin(), items_.end(), path);
  if (it == items_.end()) return;
  length_ -= path.size();
  commandBytes_ -= CommandBytes(path);
  items_.erase(it);
}

std::size_t QueueFiles(Desktop& desktop, WindowId owner, BuildQueue& queue,
                       const std::string& directory, const std::vector<std::string>& names) {
  // "/home" becomes "/home/", while "/" stays "/", so there is never a double slash.
  const std::string base = directory.ends_with('/') ? directory : directory + "/";
  std::size_t added = 0;
  for (const std::string& name : names) {
    const QueueAdd result = queue.add(base + name);
    if (result == QueueAdd::Overflow) {
      Tell(desktop, owner, msg::kQueueOverflow);
      // Names after the overflowing one are not tried, even shorter ones that might fit.
      break;
    }
    if (result == QueueAdd::Added) ++added;
  }
  return added;
}

}  // namespace qx
