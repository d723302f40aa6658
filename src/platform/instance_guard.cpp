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
constexpr int kAckTimeoutMs = 10000;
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

bool Deliver(int fd, const HandOff& handOff) {
  bool ok = WriteAll(fd, EncodeHandOff(handOff)) && shutdown(fd, SHUT_WR) == 0;
  char ack = 0;
  ok = ok && WaitReadable(fd, kAckTimeoutMs) && read(fd, &ack, 1) == 1 && ack == 1;
  close(fd);
  return ok;
}

bool PeerIsThisUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

std::optional<std::string> ReadMessage(int fd) {
  std::string message;
  char buf[8192];
  while (message.size() <= kMaxMessage) {
    if (!WaitReadable(fd, kReadTimeoutMs)) return std::nullopt;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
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

std::string RuntimeDirectory() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg == '/' && OwnedPrivateDirectory(xdg)) return xdg;
  std::string dir = "/tmp/qx-" + std::to_string(getuid());
  mkdir(dir.c_str(), 0700);
  return OwnedPrivateDirectory(dir) ? dir : std::string();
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
  if (socketFd_ < 0 || listen(socketFd_, 16) != 0) return -1;
  fcntl(socketFd_, F_SETFL, fcntl(socketFd_, F_GETFL) | O_NONBLOCK);
  return socketFd_;
}

void InstanceGuard::release() {
  if (socketFd_ >= 0) {
    close(socketFd_);
    socketFd_ = -1;
    unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0) {
    close(lockFd_);  // closing drops the lock
    lockFd_ = -1;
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
    if (fd >= 0 && Deliver(fd, handOff)) return HandOffResult::Delivered;
    if (fd >= 0 && ++refusals == kMaxRefusals) return HandOffResult::Failed;
    if (guard.claim() == InstanceGuard::Claim::First) return HandOffResult::BecameFirst;
    if (std::chrono::steady_clock::now() >= deadline) return HandOffResult::Failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::optional<HandOff> ReceiveHandOff(int listeningSocket) {
  int fd = accept4(listeningSocket, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<HandOff> handOff;
  if (PeerIsThisUser(fd)) {
    if (auto message = ReadMessage(fd)) handOff = DecodeHandOff(*message);
    const char ack = 1;
    if (handOff) WriteAll(fd, std::string_view(&ack, 1));
  }
  close(fd);
  return handOff;
}

}  // namespace qx
