#pragma once
// One ordinary QX per user and display. The first instance holds a lock file in
// the user's runtime directory for as long as it is the instance; once its master
// window exists it accepts hand-offs on a local socket beside the lock. A later
// start sends all its arguments over that socket in one message and ends.
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_descriptor.h"

namespace qx {

// The arguments a later start hands over: in the order they are to be opened
// (last argument first), each byte for byte, with the directory the later start
// ran in so that relative names mean what the user meant.
struct HandOff {
  std::string baseDirectory;
  std::vector<std::string> arguments;
};

// Most bytes of argument text one hand-off carries.
inline constexpr std::size_t kMaxHandOffBytes = 64 * 1024;

// Bytes of argument text in `handOff`.
std::size_t ArgumentBytes(const HandOff& handOff);

std::string EncodeHandOff(const HandOff& handOff);
std::optional<HandOff> DecodeHandOff(const std::string& message);

// The hand-off of a later start: the arguments without the program name, last
// to first.
HandOff HandOffFromArguments(const std::vector<std::string>& arguments,
                             const std::string& baseDirectory);

// The display this user's instance belongs to, made safe for a file name.
std::string DisplayKey();

// The user's private runtime directory ($XDG_RUNTIME_DIR, else /tmp/qx-<uid>
// made with mode 0700, else, when another user holds that name, a fresh
// /tmp/qx-<uid>.XXXXXX of this process); empty when none could be had.
std::string RuntimeDirectory();

class InstanceGuard {
 public:
  InstanceGuard() = default;
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  enum class Claim { First, Running, Failed };
  // Takes the instance lock if nobody holds it.
  Claim claim();

  // Makes the socket, bound but not yet accepting: a later start waits meanwhile.
  bool createEndpoint();
  // Starts accepting hand-offs on a thread of its own, so that a slow or
  // broken client never holds up the windows; the returned descriptor becomes
  // readable when a whole hand-off has arrived (see ReceiveHandOff). -1 on
  // failure.
  int publish();
  // Gives up the instance: socket and lock are removed and released.
  void release();

  const std::string& socketPath() const { return socketPath_; }

 private:
  bool preparePaths();
  void receiveHandOffs();

  int lockFd_ = -1;
  int socketFd_ = -1;
  std::string lockPath_;
  std::string socketPath_;
  std::thread receiver_;
  UniqueFd queueIn_, queueOut_;  // whole hand-offs, from the receiver to the windows
  UniqueFd stopIn_, stopOut_;    // ends the receiver
};

// TimedOut: the instance holds the message but had not taken it when the wait
// ended; it acts on it once it can.
enum class HandOffResult { Delivered, BecameFirst, Failed, TimedOut };

// Sends `handOff` to the running instance, waiting up to `waitMs` in all for
// it to accept and take it. A message is sent again only when the instance
// dropped it unread, so it is acted on once. When the running instance ends
// meanwhile, `guard` takes the lock and the result is BecameFirst.
HandOffResult SendHandOff(InstanceGuard& guard, const HandOff& handOff, int waitMs);

// Takes the next hand-off from the descriptor `publish` gave, without
// waiting; nothing when none is there. Connections from another user are
// refused before they get this far.
std::optional<HandOff> ReceiveHandOff(int handOffs);

}  // namespace qx
