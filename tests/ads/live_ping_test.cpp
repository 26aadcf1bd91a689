// The live network against this machine only: a real ICMP echo to 127.0.0.1, and an address
// that cannot be pinged. Skipped where the system permits neither raw nor datagram ICMP sockets.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/net_mode.h"
#include "platform/net_settings.h"

namespace {

class LivePing : public testing::Test {
 protected:
  void SetUp() override {
    eng::IcmpPermission p = eng::icmpPermission();
    if (!p.raw && !p.datagram) GTEST_SKIP() << "this system permits neither raw nor datagram ICMP sockets";
    eng::setNetMode(eng::NetMode::Live);
    eng::netSettings().probeAddress = "127.0.0.1";
    engine = std::make_unique<eng::Engine>();
  }
  void TearDown() override {
    engine.reset();
    eng::setNetMode(eng::NetMode::Offline);
    eng::netSettings() = eng::NetSettings{};
  }
  std::unique_ptr<eng::Engine> engine;
};

TEST_F(LivePing, TheLoopbackAnswersFastAndTheProbeSaysSo) {
  EXPECT_EQ(eng::scriptedNetwork(), nullptr);
  EXPECT_EQ(eng::network().reachability(), eng::Reachability::ViaLocalArea);
  auto& probe = engine->create("Probe").add<CheckInternetConnectivity_Kestrix>();
  bool answered = false, verdict = false;
  std::shared_ptr<eng::Ping> ping;
  probe.CheckInternetConnection([&](bool v, std::shared_ptr<eng::Ping> p) {
    answered = true;
    verdict = v;
    ping = std::move(p);
  });
  // The kernel answers a loopback echo at once; frames poll it, and never wait for it.
  engine->stepFrames(60);
  ASSERT_TRUE(answered);
  ASSERT_TRUE(ping->isDone());
  EXPECT_FALSE(ping->failed());
  EXPECT_GE(ping->time(), 0);
  EXPECT_TRUE(verdict) << "reply time " << ping->time() << " ms";
  EXPECT_EQ(ping->address(), "127.0.0.1");
}

TEST_F(LivePing, AnAddressThatCannotBePingedEndsDoneWithAFailedReply) {
  auto ping = eng::network().ping("not-an-address");
  EXPECT_TRUE(ping->isDone());
  EXPECT_TRUE(ping->failed());
  EXPECT_EQ(ping->time(), -1);
}

}  // namespace
