#include "platform/instance_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/little_endian.h"
#include "platform/write_all.h"

namespace qx {

namespace {

constexpr char kMagic[] = "QXH1";
constexpr std::size_t kMaxMessage = kMaxHandOffBytes + 16 * 1024;
constexpr int kReadTimeoutMs = 2000;
constexpr int kMaxRefusals = 3;

bool GetU32(const std::string& in, std::size_t& pos, std::uint32_t& v) {
  const auto field = ReadLe32(in, pos);
  if (!field) return false;
  v = *field;
  pos += 4;
  return true;
}

void PutText(std::string& out, const std::string& text) {
  AppendLe32(out, static_cast<std::uint32_t>(text.size()));
  out += text;
}

bool GetText(const std::string& in, std::size_t& pos, std::string& text) {
  std::uint32_t n = 0;
  if (!GetU32(in, pos, n) || in.size() - pos < n) return false;
  text.assign(in, pos, n);
  pos += n;
  return true;
}

bool OwnedPrivateDirectory(const std::string& dir) {
  struct stat st;
  return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}

bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  int r;
  do r = poll(&p, 1, timeoutMs);
  while (r < 0 && errno == EINTR);
  return r > 0;
}

sockaddr_un SocketAddress(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return addr;
}

// Connects to the running instance; -1 when nobody accepts yet.
int ConnectTo(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un addr = SocketAddress(path);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  close(fd);
  return -1;
}

// Sends all of `data` on a socket; a peer that has gone is an error, never a
// SIGPIPE.
bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

enum class Delivery { Acknowledged, Dropped, Pending };

// Sends the hand-off and waits for the answer until `deadline`. Dropped: the
// instance closed the connection unanswered, so it will never act on this
// message and it may be sent again. Pending: the whole message is with the
// instance, which has not yet answered; sending it again would open
// everything twice.
Delivery Deliver(int fd, const HandOff& handOff, std::chrono::steady_clock::time_point deadline) {
  const UniqueFd connection(fd);
  if (!SendAll(fd, EncodeHandOff(handOff)) || shutdown(fd, SHUT_WR) != 0)
    return Delivery::Dropped;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (!WaitReadable(fd, static_cast<int>(std::max<std::int64_t>(left.count(), 0))))
    return Delivery::Pending;
  char ack = 0;
  return read(fd, &ack, 1) == 1 && ack == 1 ? Delivery::Acknowledged : Delivery::Dropped;
}

bool PeerIsThisUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

// One piece of data with room for one descriptor beside it.
struct MessageWithFd {
  MessageWithFd(void* base, std::size_t size) : data{base, size} {
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
  }
  MessageWithFd(const MessageWithFd&) = delete;
  MessageWithFd& operator=(const MessageWithFd&) = delete;

  iovec data;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr header{};
};

// Queues `message` with a copy of the connection `client` riding along; a full
// queue drops it, and the client, unanswered, tries again.
void QueueWithClient(int queue, const std::string& message, int client) {
  MessageWithFd out(const_cast<char*>(message.data()), message.size());
  msghdr& header = out.header;
  cmsghdr* rights = CMSG_FIRSTHDR(&header);
  rights->cmsg_level = SOL_SOCKET;
  rights->cmsg_type = SCM_RIGHTS;
  rights->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(rights), &client, sizeof(int));
  sendmsg(queue, &header, MSG_NOSIGNAL);
}

using Clock = std::chrono::steady_clock;

// Waits until `fd` is readable, `stop` is readable or `deadline` passes; true
// only in the first case.
bool WaitReadableUntil(int fd, int stop, Clock::time_point deadline) {
  while (true) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    const int r = poll(p, 2, static_cast<int>(left.count()));
    if (r < 0 && errno == EINTR) continue;
    return r > 0 && !p[1].revents && p[0].revents;
  }
}

// The whole message of one client, read before one deadline: a client that
// trickles or stalls is dropped when it passes.
std::optional<std::string> ReadMessage(int fd, int stop) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
  std::string message;
  char buf[8192];
  while (message.size() <= kMaxMessage) {
    if (!WaitReadableUntil(fd, stop, deadline)) return std::nullopt;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return message;
    message.append(buf, static_cast<std::size_t>(n));
  }
  return std::nullopt;
}

}  // namespace

std::string DisplayKey() {
  const char* d = std::getenv("DISPLAY");
  if (!d || !*d) d = std::getenv("WAYLAND_DISPLAY");
  std::string key = (d && *d) ? d : "none";
  for (char& c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
  return key;
}

std::size_t ArgumentBytes(const HandOff& handOff) {
  std::size_t bytes = 0;
  for (const auto& a : handOff.arguments) bytes += a.size();
  return bytes;
}

std::string EncodeHandOff(const HandOff& handOff) {
  std::string out(kMagic, 4);
  AppendLe32(out, static_cast<std::uint32_t>(handOff.arguments.size()));
  PutText(out, handOff.baseDirectory);
  for (const auto& a : handOff.arguments) PutText(out, a);
  return out;
}

std::optional<HandOff> DecodeHandOff(const std::string& message) {
  if (message.size() > kMaxMessage || message.compare(0, 4, kMagic, 4) != 0)
    return std::nullopt;
  std::size_t pos = 4;
  std::uint32_t count = 0;
  HandOff h;
  if (!GetU32(message, pos, count) || !GetText(message, pos, h.baseDirectory))
    return std::nullopt;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string arg;
    if (!GetText(message, pos, arg)) return std::nullopt;
    h.arguments.push_back(std::move(arg));
  }
  if (pos != message.size() || ArgumentBytes(h) > kMaxHandOffBytes) return std::nullopt;
  return h;
}

HandOff HandOffFromArguments(const std::vector<std::string>& arguments,
                             const std::string& baseDirectory) {
  return {baseDirectory, {arguments.rbegin(), arguments.rend()}};
}

namespace {

// Made for this process alone when another user holds /tmp/qx-<uid> (a
// directory or a link), so that they cannot keep QX from starting; it goes
// when the guard lets go. A later start cannot find an instance there and
// runs as one of its own.
std::string& StandInRuntimeDirectory() {
  static std::string dir;
  return dir;
}

}  // namespace

std::string RuntimeDirectory() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg == '/' && OwnedPrivateDirectory(xdg)) return xdg;
  std::string dir = "/tmp/qx-" + std::to_string(getuid());
  mkdir(dir.c_str(), 0700);
  if (OwnedPrivateDirectory(dir)) return dir;
  std::string& standIn = StandInRuntimeDirectory();
  if (standIn.empty() || !OwnedPrivateDirectory(standIn)) {
    dir += ".XXXXXX";
    standIn = mkdtemp(dir.data()) ? dir : std::string();
  }
  return standIn;
}

InstanceGuard::~InstanceGuard() { release(); }

bool InstanceGuard::preparePaths() {
  if (!lockPath_.empty()) return true;
  std::string dir = RuntimeDirectory();
  if (dir.empty()) return false;
  std::string base = dir + "/qx-" + DisplayKey();
  if (base.size() + 5 >= sizeof(sockaddr_un{}.sun_path)) return false;
  lockPath_ = base + ".lock";
  socketPath_ = base + ".sock";
  return true;
}

InstanceGuard::Claim InstanceGuard::claim() {
  if (!preparePaths()) return Claim::Failed;
  if (lockFd_ < 0) lockFd_ = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) return Claim::Failed;
  if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return Claim::First;
  return errno == EWOULDBLOCK ? Claim::Running : Claim::Failed;
}

bool InstanceGuard::createEndpoint() {
  socketFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketFd_ < 0) return false;
  // Whoever holds the lock owns the socket name: a file there is a leftover.
  unlink(socketPath_.c_str());
  sockaddr_un addr = SocketAddress(socketPath_);
  if (bind(socketFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(socketFd_);
    socketFd_ = -1;
    return false;
  }
  chmod(socketPath_.c_str(), 0600);
  return true;
}

int InstanceGuard::publish() {
  if (socketFd_ < 0 || receiver_.joinable() || listen(socketFd_, 16) != 0) return -1;
  fcntl(socketFd_, F_SETFL, fcntl(socketFd_, F_GETFL) | O_NONBLOCK);
  int queue[2];
  int stop[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, queue) != 0)
    return -1;
  queueIn_ = UniqueFd(queue[0]);
  queueOut_ = UniqueFd(queue[1]);
  if (pipe2(stop, O_CLOEXEC) != 0) return -1;
  stopIn_ = UniqueFd(stop[1]);
  stopOut_ = UniqueFd(stop[0]);
  receiver_ = std::thread([this] { receiveHandOffs(); });
  return queueOut_.get();
}

// Clients are served one at a time off the window thread, each within one
// deadline; a message that decodes is queued whole for the windows with the
// client's connection, which the windows answer once they have taken it.
void InstanceGuard::receiveHandOffs() {
  while (true) {
    pollfd p[2] = {{socketFd_, POLLIN, 0}, {stopOut_.get(), POLLIN, 0}};
    if (poll(p, 2, -1) < 0 && errno != EINTR) return;
    if (p[1].revents) return;
    UniqueFd client(accept4(socketFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!client.valid() || !PeerIsThisUser(client.get())) continue;
    const auto message = ReadMessage(client.get(), stopOut_.get());
    if (!message || !DecodeHandOff(*message)) continue;
    QueueWithClient(queueIn_.get(), *message, client.get());
  }
}

void InstanceGuard::release() {
  if (receiver_.joinable()) {
    const char stop = 1;
    WriteAll(stopIn_.get(), std::string_view(&stop, 1));
    receiver_.join();
  }
  queueIn_ = UniqueFd();
  queueOut_ = UniqueFd();
  stopIn_ = UniqueFd();
  stopOut_ = UniqueFd();
  if (socketFd_ >= 0) {
    close(socketFd_);
    socketFd_ = -1;
    unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0) {
    close(lockFd_);  // closing drops the lock
    lockFd_ = -1;
  }
  std::string& standIn = StandInRuntimeDirectory();
  if (!standIn.empty() && lockPath_.rfind(standIn + "/", 0) == 0) {
    unlink(lockPath_.c_str());
    rmdir(standIn.c_str());
    standIn.clear();
  }
  // A later claim looks up the runtime directory and display afresh.
  lockPath_.clear();
  socketPath_.clear();
}

HandOffResult SendHandOff(InstanceGuard& guard, const HandOff& handOff, int waitMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  int refusals = 0;
  while (true) {
    int fd = ConnectTo(guard.socketPath());
    // An instance that is ending closes its socket without an answer; once it
    // is gone this start takes over. A live instance that keeps refusing fails
    // the hand-off.
    if (fd >= 0) {
      switch (Deliver(fd, handOff, deadline)) {
        case Delivery::Acknowledged:
          return HandOffResult::Delivered;
        case Delivery::Pending:
          return HandOffResult::TimedOut;
        case Delivery::Dropped:
          if (++refusals == kMaxRefusals) return HandOffResult::Failed;
      }
    }
    if (guard.claim() == InstanceGuard::Claim::First) return HandOffResult::BecameFirst;
    if (std::chrono::steady_clock::now() >= deadline) return HandOffResult::Failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::optional<HandOff> ReceiveHandOff(int handOffs) {
  std::string message(kMaxMessage + 1, '\0');
  MessageWithFd in(message.data(), message.size());
  msghdr& header = in.header;
  const ssize_t n = recvmsg(handOffs, &header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
  if (n <= 0) return std::nullopt;
  UniqueFd client;
  if (const cmsghdr* rights = CMSG_FIRSTHDR(&header);
      rights && rights->cmsg_type == SCM_RIGHTS && rights->cmsg_len == CMSG_LEN(sizeof(int))) {
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(rights), sizeof(int));
    client = UniqueFd(fd);
  }
  message.resize(static_cast<std::size_t>(n));
  std::optional<HandOff> handOff = DecodeHandOff(message);
  if (handOff && client.valid()) SendAll(client.get(), std::string_view("\1", 1));
  return handOff;
}

}  // namespace qx
