#include "platform/instance_guard.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace qx {
namespace {

const std::vector<std::string> kNastyArguments = {
    "plain.zip", "with blank.zip", "", "line\nbreak", "$(touch pwned)", "'q'\"dq\"",
    "-dash", "ünïcødé", std::string("bin\x01\xff", 5), std::string(60000, 'L')};

TEST(HandOffMessage, RoundTripsEveryArgumentIntactLastToFirst) {
  HandOff h = HandOffFromArguments({"first", "second", "third"}, "/base dir");
  EXPECT_EQ(h.arguments, (std::vector<std::string>{"third", "second", "first"}));

  HandOff nasty{"/x", kNastyArguments};
  auto back = DecodeHandOff(EncodeHandOff(nasty));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->baseDirectory, "/x");
  EXPECT_EQ(back->arguments, kNastyArguments);
}

TEST(HandOffMessage, RefusesDamagedOrOversizedMessages) {
  std::string good = EncodeHandOff({"/x", {"a", "bc"}});
  EXPECT_FALSE(DecodeHandOff(""));
  EXPECT_FALSE(DecodeHandOff("junk that is not a message"));
  EXPECT_FALSE(DecodeHandOff(good.substr(0, good.size() - 1)));
  EXPECT_FALSE(DecodeHandOff(good + "x"));
  std::string tooMany = good;
  tooMany[4] = 9;  // claims nine arguments
  EXPECT_FALSE(DecodeHandOff(tooMany));
  EXPECT_FALSE(DecodeHandOff(EncodeHandOff({"/x", {std::string(kMaxHandOffBytes + 1, 'x')}})));
}

bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) == 1;
}

// A later start finds the instance, waits while it is still starting, and
// delivers once it accepts; when the instance goes away the later start takes
// its place.
TEST(InstanceGuard, LaterStartWaitsThenDeliversOrTakesOver) {
  test::Sandbox sandbox;
  InstanceGuard first;
  ASSERT_EQ(first.claim(), InstanceGuard::Claim::First);
  ASSERT_TRUE(first.createEndpoint());

  InstanceGuard second;
  ASSERT_EQ(second.claim(), InstanceGuard::Claim::Running);
  HandOff sent{"/somewhere", kNastyArguments};
  auto delivery = std::async(std::launch::async, [&] { return SendHandOff(second, sent, 60000); });
  EXPECT_EQ(delivery.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);

  int listening = first.publish();
  ASSERT_GE(listening, 0);
  ASSERT_TRUE(Readable(listening, 10000));
  auto received = ReceiveHandOff(listening);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->arguments, kNastyArguments);
  EXPECT_EQ(received->baseDirectory, "/somewhere");
  EXPECT_EQ(delivery.get(), HandOffResult::Delivered);

  InstanceGuard third;
  ASSERT_EQ(third.claim(), InstanceGuard::Claim::Running);
  auto takeover = std::async(std::launch::async, [&] { return SendHandOff(third, sent, 60000); });
  first.release();
  EXPECT_EQ(takeover.get(), HandOffResult::BecameFirst);
  EXPECT_TRUE(third.createEndpoint());
}

// Connects to the instance and sends `bytes`, one piece every `gapMs`,
// counting them in `sent`.
void Trickle(const std::string& socketPath, const std::string& bytes, int gapMs,
             std::atomic<int>* sent = nullptr) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
    for (char c : bytes) {
      if (send(fd, &c, 1, MSG_NOSIGNAL) != 1) break;
      if (sent) ++*sent;
      // The slow client under test: a pause between its bytes.
      std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
    }
  close(fd);
}

// A later start that drops its connection before the answer must not end the
// instance by SIGPIPE (the child runs with the default disposition).
TEST(InstanceGuard, ALaterStartThatGivesUpLeavesTheInstanceAlive) {
  test::Sandbox sandbox;
  const std::string whole = EncodeHandOff({"/gave-up", {}});
  test::ChildEnd end = test::RunInChild([&] {
    InstanceGuard first;
    if (first.claim() != InstanceGuard::Claim::First || !first.createEndpoint()) _exit(2);
    const int handOffs = first.publish();
    Trickle(first.socketPath(), whole, 0);
    InstanceGuard later;
    later.claim();
    auto delivery = std::async(std::launch::async,
                               [&] { return SendHandOff(later, {"/delivered", {"a"}}, 10000); });
    for (const char* base : {"/gave-up", "/delivered"})
      if (!Readable(handOffs, 10000) || ReceiveHandOff(handOffs)->baseDirectory != base) _exit(4);
    if (delivery.get() != HandOffResult::Delivered) _exit(3);
  });
  EXPECT_EQ(end.signal, 0);
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(end.exitCode, 0);
}

// `guard` becomes the running instance and takes hand-offs from `handOffs`.
void BecomeTheInstance(InstanceGuard& guard, int& handOffs) {
  ASSERT_EQ(guard.claim(), InstanceGuard::Claim::First);
  ASSERT_TRUE(guard.createEndpoint());
  handOffs = guard.publish();
  ASSERT_GE(handOffs, 0);
}

// A client that sends a byte now and then holds up neither the windows (taking
// a hand-off never waits) nor, beyond one deadline, a real later start.
TEST(InstanceGuard, ATricklingClientHoldsUpNothing) {
  test::Sandbox sandbox;
  InstanceGuard first;
  int handOffs = -1;
  ASSERT_NO_FATAL_FAILURE(BecomeTheInstance(first, handOffs));
  std::atomic<int> sent = 0;
  auto trickler = std::async(std::launch::async, [&] {
    Trickle(first.socketPath(), std::string(20, 'Q'), 300, &sent);
  });
  ASSERT_TRUE(test::WaitUntil([&] { return sent > 0; }));

  auto taken = std::async(std::launch::async, [&] { return ReceiveHandOff(handOffs); });
  ASSERT_EQ(taken.wait_for(std::chrono::seconds(1)), std::future_status::ready);
  EXPECT_FALSE(taken.get());

  InstanceGuard later;
  ASSERT_EQ(later.claim(), InstanceGuard::Claim::Running);
  auto delivery =
      std::async(std::launch::async, [&] { return SendHandOff(later, {"/real", {"x.zip"}}, 10000); });
  ASSERT_TRUE(Readable(handOffs, 10000));
  auto received = ReceiveHandOff(handOffs);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->arguments, std::vector<std::string>{"x.zip"});
  EXPECT_EQ(delivery.get(), HandOffResult::Delivered);
}

// An instance too busy to take a hand-off within the wait keeps the one it
// was sent: the later start says so instead of sending it again, so the
// instance, once free, opens it once.
TEST(InstanceGuard, ABusyInstanceIsHandedEachStartOnce) {
  test::Sandbox sandbox;
  InstanceGuard first;
  int handOffs = -1;
  ASSERT_NO_FATAL_FAILURE(BecomeTheInstance(first, handOffs));
  InstanceGuard later;
  ASSERT_EQ(later.claim(), InstanceGuard::Claim::Running);
  // Past the ten seconds a start used to wait for each answer before sending again.
  EXPECT_EQ(SendHandOff(later, {"/busy", {"a.zip"}}, 11000), HandOffResult::TimedOut);
  ASSERT_TRUE(Readable(handOffs, 1000));
  ASSERT_TRUE(ReceiveHandOff(handOffs));
  EXPECT_FALSE(Readable(handOffs, 200)) << "the hand-off was queued more than once";
}

TEST(InstanceGuard, OneInstancePerDisplay) {
  test::Sandbox sandbox;
  sandbox.env.set("DISPLAY", ":7");
  InstanceGuard a;
  ASSERT_EQ(a.claim(), InstanceGuard::Claim::First);
  sandbox.env.set("DISPLAY", ":8");
  InstanceGuard b;
  EXPECT_EQ(b.claim(), InstanceGuard::Claim::First);
}

TEST(InstanceGuard, RuntimeDirectoryMustBePrivate) {
  test::Sandbox sandbox;
  auto open = sandbox.dir.path() / "open";
  std::filesystem::create_directories(open);
  std::filesystem::permissions(open, std::filesystem::perms::all);
  sandbox.env.set("XDG_RUNTIME_DIR", open.string());
  EXPECT_NE(RuntimeDirectory(), open.string());
}

}  // namespace
}  // namespace qx
