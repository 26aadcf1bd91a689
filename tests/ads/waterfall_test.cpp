// The interstitial waterfall: the four locations, the network order from the priorities, the
// fallbacks and the retry counter.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/time.h"

namespace {

using ads_test::AdsWorld;
using ads_test::Shown;
using Loc = AdsCallerKestrix;

// Checks which ad network shows at each of four places in the game, and what is left behind when
// none does. A test sets the switches, the priorities and each network's readiness, then enables a
// caller. With ads on and a network reachable, that starts a connectivity probe: a good answer
// runs the location's own order, a slow one tries AdMob and then goes on from the caller's count.
// The switches, priorities and adsCount are static and shared by the callers, while a caller's
// count and location flags last from one enabling to the next.
class Waterfall : public AdsWorld {
 protected:
  Waterfall() { AdsIds_Kestrix::Ads_Status = true; }
};

TEST_F(Waterfall, GameEndWithNothingReadyTriesEveryNetworkOnceThenStops) {
  auto& c = caller(Loc::GameEnd);
  enable(c);
  // The default priorities try Chartboost, AdMob, video and AppLovin in turn. Each miss raises the
  // count by one, so four misses leave it at 4, past the last priority.
  EXPECT_EQ(c.count, 4);
  EXPECT_TRUE(c.isGameLoopEnd);
  // The game end itself does this bookkeeping, whether or not an ad shows.
  EXPECT_EQ(eng::store().getInt("AdsShow", 0), 1);
  EXPECT_EQ(AdsIds_Kestrix::adsCount, 1);
  EXPECT_EQ(eng::appLovin().interstitialPreloads, 1) << "AppLovin is asked to preload before moving on";
  EXPECT_EQ(eng::adMob().interstitialLoads, 1) << "AdMob asked for a new interstitial when it had none";
  EXPECT_TRUE(shown().empty());

  // Stuck at 4: a later game end of the same caller tries nothing, even with an ad ready.
  admobLoaded();
  enable(c);
  EXPECT_EQ(c.count, 4);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(AdsIds_Kestrix::adsCount, 2);
}

struct Order {
  const char* name;
  // These go into AdPriority0 to AdPriority3. Each value is a network number: 0 Chartboost, 1
  // AdMob, 2 video, 3 AppLovin. So 1, 0, 2, 3 tries AdMob before Chartboost.
  int p0, p1, p2, p3;
  Shown expected;  // with every network ready
};

class GameEndOrder : public Waterfall, public testing::WithParamInterface<Order> {};

TEST_P(GameEndOrder, TheFirstReadyNetworkOfThePriorityListShows) {
  const Order& o = GetParam();
  AdsIds_Kestrix::AdPriority0 = o.p0;
  AdsIds_Kestrix::AdPriority1 = o.p1;
  AdsIds_Kestrix::AdPriority2 = o.p2;
  AdsIds_Kestrix::AdPriority3 = o.p3;
  // Chartboost counts as ready only with this switch on and an ad cached under the location's own
  // name.
  AdsIds_Kestrix::CB_Promotion = true;
  eng::chartboost().cached = {"GameLoopEnd"};
  eng::appLovin().interstitialReady = true;
  eng::videoAds().interstitialReady = true;
  admobLoaded();
  auto& c = caller(Loc::GameEnd);
  enable(c);
  EXPECT_EQ(shown(), o.expected);
  EXPECT_EQ(c.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Priorities, GameEndOrder,
                         testing::Values(Order{"defaults", 0, 1, 2, 3, {"chartboost interstitial GameLoopEnd"}},
                                         Order{"swapped", 3, 1, 2, 0, {"applovin interstitial"}},
                                         Order{"admobFirst", 1, 0, 2, 3, {"admob interstitial"}},
                                         Order{"videoFirst", 2, 3, 0, 1, {"video interstitial"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Waterfall, SwappedPrioritiesTryAppLovinFirstAndChartboostLast) {
  AdsIds_Kestrix::AdPriority0 = 3;
  AdsIds_Kestrix::AdPriority3 = 0;
  AdsIds_Kestrix::CB_Promotion = true;
  eng::chartboost().cached = {"GameLoopEnd"};
  auto& c = caller(Loc::GameEnd);
  enable(c);
  EXPECT_EQ(shown(), Shown{"chartboost interstitial GameLoopEnd"});
  EXPECT_EQ(eng::appLovin().interstitialPreloads, 1) << "AppLovin was tried first";
  // AppLovin, AdMob and video missed before Chartboost showed; showing an ad puts the count back
  // to 0, so the next game end starts from the first priority.
  EXPECT_EQ(c.count, 0);
}

TEST_F(Waterfall, AnUnknownNetworkNumberStopsTheWaterfallThereAndKeepsTheCount) {
  // No network has the number 5. AdMob is ready one step later but is not reached, because this is
  // a stop and not a miss that raises the count.
  AdsIds_Kestrix::AdPriority0 = 5;
  admobLoaded();
  auto& c = caller(Loc::GameEnd);
  enable(c);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(c.count, 0);
  EXPECT_EQ(eng::store().getInt("AdsShow", 0), 1);
  EXPECT_EQ(AdsIds_Kestrix::adsCount, 1);
}

TEST_F(Waterfall, AdsOffDoesNothingAtAllEvenWithChartboostOn) {
  AdsIds_Kestrix::Ads_Status = false;
  AdsIds_Kestrix::CB_Promotion = true;
  // Ads are ready for the locations, so only the master switch can keep the list of shown ads
  // empty.
  eng::chartboost().cached = {"MainMenuEnd", "Static", "GameLoopEnd"};
  admobLoaded();
  for (auto at : {Loc::MainMenu, Loc::Selection, Loc::Pause, Loc::GameEnd}) enable(caller(at));
  EXPECT_TRUE(shown().empty());
  // The switch is read before the probe starts, so not even a ping goes out.
  EXPECT_TRUE(net().pinged.empty());
  EXPECT_EQ(eng::timeScale(), 1.0f) << "the pause location never ran";
  EXPECT_EQ(AdsIds_Kestrix::adsCount, 0);
  EXPECT_FALSE(eng::store().has("AdsShow"));
}

TEST_F(Waterfall, WithoutANetworkNothingHappensNotEvenTheAdMobFallback) {
  // Reachability is checked ahead of the ping. This differs from slow internet, where the probe
  // does run and its bad verdict leads to AdMob.
  net().reach = eng::Reachability::NotReachable;
  admobLoaded();
  enable(caller(Loc::GameEnd));
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(net().pinged.empty());
}

TEST_F(Waterfall, SlowInternetTriesAdMobThenGoesOnFromTheCountWithTheOldFlags) {
  // A reply of 150 ms is over the probe's limit of 120 ms, so the verdict is false though the
  // network is there.
  net().replyMs = 150;
  admobLoaded();
  auto& c = caller(Loc::GameEnd);
  enable(c);
  EXPECT_EQ(shown(), Shown{"admob interstitial"});
  EXPECT_FALSE(c.isGameLoopEnd) << "the location dispatch did not run";
  EXPECT_FALSE(eng::store().has("AdsShow"));

  // AdMob empty now: the waterfall goes on from the count (0, so next AdPriority1) with no
  // location flag set, so a Chartboost step there shows nothing and stops the waterfall.
  eng::adMob().interstitialFill = false;
  frames(40);
  AdsIds_Kestrix::AdPriority1 = 0;
  AdsIds_Kestrix::CB_Promotion = true;
  eng::chartboost().cached = {"GameLoopEnd"};
  enable(c);
  EXPECT_TRUE(shown().empty());
  // The count went from 0 to 1 before the Chartboost step ran. An ordinary miss there would have
  // raised it again to 2.
  EXPECT_EQ(c.count, 1);
}

TEST_F(Waterfall, TheFirstMainMenuCallOfAProcessShowsNothingAndTheSecondTries) {
  admobLoaded();
  auto& c = caller(Loc::MainMenu);
  enable(c);
  EXPECT_TRUE(shown().empty());
  // The first call finds adsCount at 0 and only raises it to 1; the second finds 1 and goes on to
  // the networks.
  EXPECT_EQ(AdsIds_Kestrix::adsCount, 1);
  EXPECT_TRUE(c.isMainMenuEnd);
  enable(c);
  EXPECT_EQ(shown(), Shown{"admob interstitial"});
  EXPECT_EQ(AdsIds_Kestrix::adsCount, 1) << "the main menu does not raise the count";
}

TEST_F(Waterfall, MainMenuPrefersChartboostAndAsksItToCacheWhenItHasNone) {
  // Stands for a first main menu call already made; at 0 the first enabling below would show
  // nothing.
  AdsIds_Kestrix::adsCount = 1;
  AdsIds_Kestrix::CB_Promotion = true;
  admobLoaded();
  auto& c = caller(Loc::MainMenu);
  enable(c);
  EXPECT_EQ(shown(), Shown{"admob interstitial"});
  // One call does both: it asks Chartboost to cache for next time and falls through to AdMob for
  // now.
  EXPECT_EQ(eng::chartboost().cacheRequests, std::vector<std::string>{"MainMenuEnd"});
  eng::chartboost().cached = {"MainMenuEnd"};
  enable(c);
  EXPECT_EQ(shown(), Shown{"chartboost interstitial MainMenuEnd"});
}

TEST_F(Waterfall, SelectionWithChartboostOffTriesOnlyAdMobAndRaisesTheCount) {
  eng::chartboost().cached = {"Static"};
  admobLoaded();
  auto& c = caller(Loc::Selection);
  enable(c);
  EXPECT_EQ(shown(), Shown{"admob interstitial"});
  // With the switch off Chartboost is passed over entirely, without even a request to cache.
  EXPECT_TRUE(eng::chartboost().cacheRequests.empty());
  EXPECT_EQ(AdsIds_Kestrix::adsCount, 1);
  EXPECT_FALSE(c.isMainMenuEnd || c.isGameLoopEnd || c.isStatic) << "flags unchanged";
}

struct PauseCase {
  const char* name;
  bool video, lovin, admob;
  Shown expected;
};

class PauseOrder : public Waterfall, public testing::WithParamInterface<PauseCase> {};

TEST_P(PauseOrder, VideoThenAppLovinThenAdMobAndTheGameStandsStill) {
  const PauseCase& p = GetParam();
  eng::videoAds().interstitialReady = p.video;
  eng::appLovin().interstitialReady = p.lovin;
  if (p.admob) admobLoaded();
  // Chartboost is fully ready in every row, yet the row with no other network expects no ad: the
  // pause location does not use it.
  AdsIds_Kestrix::CB_Promotion = true;
  eng::chartboost().cached = {"Static"};
  auto& c = caller(Loc::Pause);
  enable(c);
  EXPECT_EQ(shown(), p.expected);
  EXPECT_TRUE(c.isStatic);
  // The freeze belongs to the pause and not to an ad, so it holds in the row that shows nothing
  // too.
  EXPECT_EQ(eng::timeScale(), 0.0f);
  eng::setTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Networks, PauseOrder,
                         testing::Values(PauseCase{"video", true, true, true, {"video interstitial"}},
                                         PauseCase{"applovin", false, true, true, {"applovin interstitial"}},
                                         PauseCase{"admob", false, false, true, {"admob interstitial"}},
                                         PauseCase{"none", false, false, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Waterfall, AClientErrorIsLoggedAndStopsTheWaterfallWhilePauseStillFreezes) {
  eng::adMob().fault.error = "admob exploded";
  auto& end = caller(Loc::GameEnd);
  enable(end);
  EXPECT_EQ(eng::log::count("admob exploded"), 1u);
  // Chartboost, switched off, missed at 0 and raised the count to 1. The AdMob error then ended
  // the run without raising it, so video and AppLovin were not tried.
  EXPECT_EQ(end.count, 1) << "stopped at the AdMob step";

  // Video is the first network the pause location tries, so its error comes before any other
  // client is asked.
  eng::videoAds().fault.error = "video exploded";
  enable(caller(Loc::Pause));
  EXPECT_EQ(eng::log::count("video exploded"), 1u);
  EXPECT_EQ(eng::timeScale(), 0.0f);
  eng::setTimeScale(1);
}

TEST_F(Waterfall, ACallerGoneBeforeTheProbeAnswersIsSkippedQuietly) {
  net().replyMs = 150;
  admobLoaded();
  auto& c = caller(Loc::GameEnd);
  // Activated by hand so that the caller can be destroyed while the probe is still waiting for its
  // reply. The reference c is dead after the destroy.
  c.object().setActive(true);
  engine().destroy(c.object());
  // Twenty frames are 333 ms, well past the reply at 150 ms.
  frames(20);
  EXPECT_TRUE(shown().empty());
}

TEST_F(Waterfall, APauseAnswerAfterItsDialogClosedLeavesTheGameRunning) {
  net().replyMs = 80;
  admobLoaded();
  auto& c = caller(Loc::Pause);
  c.object().setActive(true);
  // One frame is 17 ms, so the dialog closes with the 80 ms reply still on its way.
  frames(1);
  c.object().setActive(false);
  frames(20);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(eng::timeScale(), 1.0f);
  // The flag is still clear, so the pause dispatch did not run at all, rather than running and
  // finding no ad.
  EXPECT_FALSE(c.isStatic);

  // The twenty frames above also let the first probe finish; a request made while it was busy
  // would get no answer.
  c.object().setActive(true);
  frames(20);
  EXPECT_EQ(shown(), Shown{"admob interstitial"}) << "an open dialog still gets its answer";
  EXPECT_EQ(eng::timeScale(), 0.0f);
  eng::setTimeScale(1);
}

}  // namespace
