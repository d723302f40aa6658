#include "platform/instance_guard.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <future>
#include <thread>

#include "support/temp_dir.h"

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
