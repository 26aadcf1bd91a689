// The connectivity probe: the verdict over frames, the busy rule, the shared waiting time,
// time scale 0, and a probe that goes away mid-probe.
#include <gtest/gtest.h>

#include <optional>

#include "ads_fixture.h"
#include "engine/time.h"

namespace {

using ads_test::AdsWorld;

// Drives a connectivity probe frame by frame against a scripted network and checks on which frame
// it answers, with which verdict and how often. A test sets the reply first, starts the probe with
// the callback of an Answer, steps frames and then reads what the Answer recorded. That callback
// writes through a pointer to its Answer, so the Answer must stay in place while the probe can
// still call it. The probe's busy flag, waiting time and published instance are the state the
// tests follow between requests.
struct Answer {
  bool called = false;
  bool verdict = false;
  int calls = 0;
  std::shared_ptr<eng::Ping> ping;
  CheckInternetConnectivity_Kestrix::Action action() {
    return [this](bool v, std::shared_ptr<eng::Ping> p) {
      called = true;
      verdict = v;
      ping = std::move(p);
      ++calls;
    };
  }
};

struct PingCase {
  const char* name;
  // No value means that no reply ever comes, so only the time-out can end the probe.
  std::optional<int> replyMs;
  bool refuse;
  bool verdict;
};

class ProbeVerdict : public AdsWorld, public testing::WithParamInterface<PingCase> {};

TEST_P(ProbeVerdict, IsTrueOnlyForAFastReplyBeforeTheTimeOut) {
  const PingCase& c = GetParam();
  net().replyMs = c.replyMs;
  net().refuse = c.refuse;
  Answer a;
  probe->CheckInternetConnection(a.action());
  EXPECT_EQ(probe->busy, !c.refuse) << "a refused ping ends the probe at once";
  frames(70);  // past the 1 s time-out at 60 frames a second
  ASSERT_TRUE(a.called);
  EXPECT_EQ(a.verdict, c.verdict);
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(probe->busy);
  // The wait is back at 0 after every kind of ending, so the next probe gets its full second.
  EXPECT_EQ(probe->tempTime, 0.0f);
  EXPECT_EQ(net().pinged, std::vector<std::string>{"8.8.8.8"});
}

// The limit is exclusive: 119 ms passes and 120 ms fails. A reply of 150 ms arrives long before
// the time-out, so its verdict is false for slowness alone.
INSTANTIATE_TEST_SUITE_P(Pings, ProbeVerdict,
                         testing::Values(PingCase{"reply80", 80, false, true}, PingCase{"reply119", 119, false, true},
                                         PingCase{"reply120", 120, false, false},
                                         PingCase{"reply150", 150, false, false},
                                         PingCase{"noReply", std::nullopt, false, false},
                                         PingCase{"refused", 80, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsWorld, AReplyOfEightyMillisecondsAnswersOnTheFrameItArrives) {
  net().replyMs = 80;
  Answer a;
  probe->CheckInternetConnection(a.action());
  frames(4);  // 67 ms
  EXPECT_FALSE(a.called);
  frames(1);  // 83 ms
  ASSERT_TRUE(a.called);
  EXPECT_TRUE(a.verdict);
  // The ping reports its own 80 ms, not the 83 ms at which a frame noticed it.
  EXPECT_EQ(a.ping->time(), 80);
}

TEST_F(AdsWorld, ATimeOutAnswersOnTheFirstEndOfFrameAfterTheWaitReachesIt) {
  engine().clock.frameTime = 0.125f;  // exact in binary: eight frames make the second
  net().replyMs.reset();
  Answer a;
  probe->CheckInternetConnection(a.action());
  // The check at once adds the first frame's time; each end of frame after it adds another.
  frames(6);
  EXPECT_FALSE(a.called);
  // One step at the request and six at the ends of frames make 7 * 0.125 = 0.875.
  EXPECT_EQ(probe->tempTime, 0.875f);
  frames(1);
  EXPECT_FALSE(a.called) << "the wait reached 1 s at this end of frame; the answer is the next check";
  frames(1);
  ASSERT_TRUE(a.called);
  EXPECT_FALSE(a.verdict);
  // The callback gets the ping even on a time-out, still unfinished, which tells this case from a
  // slow reply.
  EXPECT_FALSE(a.ping->isDone());
}

TEST_F(AdsWorld, ASecondRequestWhileBusyGetsNoAnswerAtAll) {
  Answer first, second;
  probe->CheckInternetConnection(first.action());
  probe->CheckInternetConnection(second.action());
  frames(70);
  EXPECT_EQ(first.calls, 1);
  EXPECT_FALSE(second.called);
  // The second request is dropped before it reaches the network, not queued behind the first.
  EXPECT_EQ(net().pinged.size(), 1u);
  Answer third;
  probe->CheckInternetConnection(third.action());
  frames(10);
  EXPECT_TRUE(third.called) << "busy clears with the answer";
}

TEST_F(AdsWorld, CheckPingSharesTheWaitingTimeAndIgnoresBusy) {
  net().replyMs.reset();
  Answer a, b;
  probe->CheckInternetConnection(a.action());
  frames(30);
  // The counter stands near 0.5 s here. With two probes adding 1/60 s each per frame, the other
  // half second takes about 15 frames instead of 30.
  probe->CheckPing("127.0.0.1", b.action());
  EXPECT_TRUE(probe->busy);
  frames(31);
  // Both probes add to the one counter, so the time-out comes after about half a second.
  EXPECT_TRUE(a.called || b.called);
  EXPECT_EQ(net().pinged, (std::vector<std::string>{"8.8.8.8", "127.0.0.1"}));
}

TEST_F(AdsWorld, AtTimeScaleZeroTheTimeOutStandsStillAndOnlyTheReplyEndsTheProbe) {
  net().replyMs = 150;
  eng::setTimeScale(0);
  Answer a;
  probe->CheckInternetConnection(a.action());
  // Eight frames are 133 ms, just short of the reply; the two after them make 167 ms.
  frames(8);
  EXPECT_EQ(probe->tempTime, 0.0f);
  EXPECT_FALSE(a.called);
  frames(2);  // 150 ms of the platform's clock, which runs on while the game stands still
  ASSERT_TRUE(a.called);
  EXPECT_FALSE(a.verdict);

  net().replyMs.reset();
  Answer b;
  probe->CheckInternetConnection(b.action());
  frames(600);
  EXPECT_FALSE(b.called) << "no reply and no time passing: the probe waits";
  eng::setTimeScale(1);
  // The frozen frames added nothing to the wait, so it needs its whole second now; 65 frames are
  // 1.08 s.
  frames(65);
  EXPECT_TRUE(b.called);
  EXPECT_FALSE(b.verdict);
}

TEST_F(AdsWorld, AProbeDestroyedMidProbeEndsQuietly) {
  net().replyMs.reset();
  Answer a;
  probe->CheckInternetConnection(a.action());
  frames(5);
  // The probe goes with its object, so the fixture's pointer to it must not be used from here on.
  engine().destroy(probe->object());
  size_t errorsBefore = 0;
  for (const auto& l : eng::log::lines()) errorsBefore += l.level == eng::LogLevel::Error;
  frames(100);
  size_t errorsAfter = 0;
  for (const auto& l : eng::log::lines()) errorsAfter += l.level == eng::LogLevel::Error;
  EXPECT_FALSE(a.called);
  EXPECT_EQ(errorsAfter, errorsBefore);
  // The published reference reads as null once its probe is destroyed, which leaves the place free
  // for the next one.
  EXPECT_EQ(CheckInternetConnectivity_Kestrix::_instance.get(), nullptr);
  auto& next = engine().create("NextProbe").add<CheckInternetConnectivity_Kestrix>();
  EXPECT_EQ(CheckInternetConnectivity_Kestrix::_instance.get(), &next) << "the next scene's probe takes over";
}

TEST_F(AdsWorld, ASecondProbeLeavesTheFirstPublished) {
  engine().create("Another").add<CheckInternetConnectivity_Kestrix>();
  EXPECT_EQ(CheckInternetConnectivity_Kestrix::_instance.get(), probe);
}

}  // namespace
