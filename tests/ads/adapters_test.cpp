// The network adapters: AdMob's requests and reloads, the kit's buttons and the rewarded-video
// button with its toasts, and AppLovin event texts of any shape.
#include <gtest/gtest.h>

#include "ads/Lovin_Kestrix.h"
#include "ads/ShowAds_Kestrix.h"
#include "ads_fixture.h"
#include "menus/WatchVideoStore.h"
#include "progress/Data_Kestrix.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "platform/platform.h"
#include "engine/store.h"

namespace {

using ads_test::AdsWorld;
using ads_test::Shown;

class AdMobAdapter : public AdsWorld {
 protected:
  // Sets the identifiers before adding the component, then runs two frames so that the first
  // requests are made and answered. A test has to set its switches, banner choices and fill before
  // calling this, since the requests are already counted when it returns.
  AdMob_Qor& start() {
    AdMob_Qor::appId = "app";
    AdMob_Qor::bannerID = "banner";
    AdMob_Qor::interstitialID = "inter";
    auto& a = engine().create("AdMob").add<AdMob_Qor>();
    frames(2);
    return a;
  }
};

struct StartCase {
  const char* name;
  bool ads, banner;
  // Expected request counts after start() has run its two frames.
  int bannerLoads, interstitialLoads;
};

class AdMobStart : public AdMobAdapter, public testing::WithParamInterface<StartCase> {};

// Initialisation is expected in all four cases, even with both switches off; the switches decide
// the requests alone.
TEST_P(AdMobStart, RequestsOnlyWhatTheSwitchesAllow) {
  const StartCase& c = GetParam();
  AdsIds_Kestrix::Ads_Status = c.ads;
  AdsIds_Kestrix::BannerStatus = c.banner;
  eng::adMob().interstitialFill = true;
  start();
  EXPECT_TRUE(eng::adMob().initialised);
  EXPECT_EQ(eng::adMob().bannerLoads, c.bannerLoads);
  EXPECT_EQ(eng::adMob().interstitialLoads, c.interstitialLoads);
  // The comparison becomes 0 or 1: "adsOn" gives 0 + 1 > 0, so one test device, and "both" gives 2
  // > 0, still one. With no request at all the list stays empty.
  EXPECT_EQ(eng::adMob().testDevices.size(), static_cast<size_t>(c.bannerLoads + c.interstitialLoads > 0));
}

// The banner needs both switches, while the interstitial depends on Ads_Status alone.
// "bannerOnAdsOff" therefore expects no request of either kind.
INSTANTIATE_TEST_SUITE_P(Switches, AdMobStart,
                         testing::Values(StartCase{"adsOff", false, false, 0, 0},
                                         StartCase{"bannerOnAdsOff", false, true, 0, 0},
                                         StartCase{"adsOn", true, false, 0, 1}, StartCase{"both", true, true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdMobAdapter, TheBannerTakesTheConfiguredSizeAndPositionAndLogsItsEvents) {
  AdsIds_Kestrix::Ads_Status = AdsIds_Kestrix::BannerStatus = true;
  AdMob_Qor::bannerPosition = BannerPosition::TopRight;
  AdMob_Qor::bannerSize = BannerSize::Leaderboard;
  start();
  // An ASSERT, because the lines below dereference the banner.
  ASSERT_TRUE(AdMob_Qor::bannerView);
  EXPECT_EQ(AdMob_Qor::bannerView->size, eng::AdMobSize::Leaderboard);
  EXPECT_EQ(AdMob_Qor::bannerView->position, eng::AdMobPosition::TopRight);
  EXPECT_TRUE(eng::log::contains("HandleAdLoaded event received."));
  EXPECT_EQ(shown(), Shown{"admob banner Leaderboard TopRight"});
  AdMob_Qor::HideBanner();
  EXPECT_FALSE(AdMob_Qor::bannerView->visible());
  // Destroyed twice on purpose: the pointer is kept after the first call, so the second one meets
  // a banner that is already destroyed.
  AdMob_Qor::DestroyBanner();
  AdMob_Qor::DestroyBanner();
  EXPECT_TRUE(AdMob_Qor::bannerView->destroyed()) << "the destroyed banner stays the current one";
}

TEST_F(AdMobAdapter, ABannerSizeOutOfRangeLeavesNoSizeAndTheBannerFailsToLoad) {
  AdsIds_Kestrix::Ads_Status = AdsIds_Kestrix::BannerStatus = true;
  // Neither number is a listed choice, and the two fall back differently: the size ends up empty,
  // which makes the load fail, while the position becomes Top.
  AdMob_Qor::bannerSize = static_cast<BannerSize>(9);
  AdMob_Qor::bannerPosition = static_cast<BannerPosition>(-1);
  start();
  EXPECT_FALSE(AdMob_Qor::adSize.has_value());
  EXPECT_EQ(AdMob_Qor::adPosition, eng::AdMobPosition::Top);
  EXPECT_TRUE(eng::log::contains("HandleFailedToReceiveAd event received with message: the banner has no size"));
}

// No component is started here, so the class-wide banner pointer is still empty when both calls
// are made.
TEST_F(AdMobAdapter, HideAndDestroyWithoutABannerDoNothing) {
  AdMob_Qor::HideBanner();
  AdMob_Qor::DestroyBanner();
  EXPECT_FALSE(AdMob_Qor::bannerView);
}

// Follows the request count through a whole cycle. Start makes request 1, which fails; the first
// readiness check makes 2 and the second makes 3. Showing that one makes 4, and its closing makes
// 5.
TEST_F(AdMobAdapter, AnInterstitialIsRequestedAgainWhenMissingAfterEveryShowAndOnClose) {
  AdsIds_Kestrix::Ads_Status = true;
  eng::adMob().interstitialFill = false;
  start();
  EXPECT_TRUE(eng::log::contains("HandleInterstitialFailedToLoad event received with message: No fill"));
  // The check has a side effect: finding nothing loaded, it asks again, which takes the count from
  // 1 to 2.
  EXPECT_FALSE(AdMob_Qor::IsInterstitialReady());
  EXPECT_EQ(eng::adMob().interstitialLoads, 2);
  eng::adMob().interstitialFill = true;
  // Still false although fill is now on: this call only makes the request, and the answer arrives
  // with the next frame.
  EXPECT_FALSE(AdMob_Qor::IsInterstitialReady());
  frames(1);
  ASSERT_TRUE(AdMob_Qor::IsInterstitialReady());
  // Remembered before the show, which puts a new interstitial in the same class-wide variable.
  auto first = AdMob_Qor::interstitial;
  AdMob_Qor::ShowInterstitial();
  EXPECT_NE(AdMob_Qor::interstitial, first) << "a new one is asked for at once";
  EXPECT_EQ(eng::adMob().interstitialLoads, 4);
  EXPECT_TRUE(eng::log::contains("HandleInterstitialOpened event received"));
  frames(eng::adMob().framesToClose + 1);
  EXPECT_TRUE(eng::log::contains("HandleInterstitialClosed event received"));
  EXPECT_EQ(eng::adMob().interstitialLoads, 5) << "and again when the shown one closes";
}

// ------------------------------------------------------------------ the rewarded button

class RewardedButton : public AdsWorld {
 protected:
  // VideoType is class-wide and says what a finished video pays for. Setting it to 0 means no
  // purpose is pending unless a test chooses one.
  RewardedButton() {
    kit = &engine().create("ShowAds").add<ShowAds_Kestrix>();
    Data_Kestrix::VideoType = 0;
  }
  // Points into the engine's "ShowAds" object; the engine owns it.
  ShowAds_Kestrix* kit = nullptr;
  // A reference to the platform's own list, so toasts added later show up without fetching it
  // again.
  std::vector<std::string>& toasts() { return eng::platform().toasts; }
};

struct RewardCase {
  const char* name;
  // The outcome the scripted video network reports when the video ends.
  eng::ShowResult result;
  int videoType;
  const char* line;
  std::vector<std::string> toasts;
  int cash;  // after the video, from none
};

class RewardedResult : public RewardedButton, public testing::WithParamInterface<RewardCase> {};

// Runs one video to its end and checks the log line, the toast and the cash together, since a
// reward has to appear in all of them or in none.
TEST_P(RewardedResult, EndsWithItsLineAndToast) {
  const RewardCase& c = GetParam();
  // A store-slot reward needs a store to pay it. This one asks for a single video and pays 20, so
  // one finished video is enough.
  if (c.videoType == video_type::kStoreSlot) {
    auto& shop = engine().create("Store").add<WatchVideoStore>();
    shop.numberOfvideo = {1};
    shop.reward = {20};
    shop.ShowRewardedAd(1);
  }
  // Set after the shop's own call, so the case's value is the one in force when the kit shows the
  // video.
  Data_Kestrix::VideoType = c.videoType;
  eng::videoAds().ready = true;
  eng::videoAds().nextResult = c.result;
  kit->ShowRewardedAd();
  // No toast may appear while the video is still running, because the result is not known yet.
  EXPECT_TRUE(toasts().empty());
  frames(eng::videoAds().framesToFinish + 1);
  EXPECT_TRUE(eng::log::contains(c.line));
  EXPECT_EQ(toasts(), c.toasts);
  // The line depends on the result and not on the purpose: "finished_for_nothing" still logs it
  // with type 0, although it gives no cash and no toast.
  EXPECT_EQ(eng::log::contains("Reward Received and Video Type" + std::to_string(c.videoType)),
            c.result == eng::ShowResult::Finished);
  // The fallback of 0 covers the cases in which no cash was ever stored.
  EXPECT_EQ(eng::store().getInt("Cash", 0), c.cash);
  EXPECT_EQ(shown(), Shown{"video rewardedVideo"});
}

INSTANTIATE_TEST_SUITE_P(Results, RewardedResult,
                         testing::Values(RewardCase{"finished", eng::ShowResult::Finished, video_type::kStoreSlot,
                                                    "The ad was successfully shown.", {"Reward hase added"}, 20},
                                         // No purpose pending: nothing is given, so nothing is announced.
                                         RewardCase{"finished_for_nothing", eng::ShowResult::Finished, 0,
                                                    "The ad was successfully shown.", {}, 0},
                                         RewardCase{"skipped", eng::ShowResult::Skipped, video_type::kStoreSlot,
                                                    "The ad was skipped before reaching the end.",
                                                    {"try again to get reward"}, 0},
                                         RewardCase{"failed", eng::ShowResult::Failed, video_type::kStoreSlot,
                                                    "The ad failed to be shown.", {"The ad failed to load"}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture leaves the video network empty and no AppLovin object is made, so neither network
// can serve the request. The 40 frames give a late ad or reward time to show itself.
TEST_F(RewardedButton, WithBothNetworksEmptyATostSaysSoAndNothingIsRewarded) {
  kit->ShowRewardedAd();
  frames(40);
  EXPECT_EQ(toasts(), std::vector<std::string>{"Video ad not available at this time"});
  EXPECT_FALSE(eng::log::contains("Reward Received and Video Type0"));
  EXPECT_TRUE(shown().empty());
}

TEST_F(RewardedButton, AppLovinComesFirstAndItsRewardArrivesAsItsEvent) {
  auto& lovin = engine().create("Lovin_Kestrix").add<Lovin_Kestrix>();
  frames(1);
  eng::appLovin().rewardedReady = true;
  // Both networks are ready, so a shown list holding the AppLovin entry alone proves which one is
  // asked first.
  eng::videoAds().ready = true;
  kit->ShowRewardedAd();
  frames(eng::appLovin().framesToFinish + 1);
  EXPECT_EQ(shown(), Shown{"applovin rewarded"});
  // The type is 0 because the fixture's constructor cleared it, so the line proves that the event
  // arrived without any cash being involved.
  EXPECT_TRUE(eng::log::contains("Reward Received and Video Type0"));
  EXPECT_EQ(eng::listenerVolume(), 1.0f) << "silenced while it played, back after";
  EXPECT_TRUE(toasts().empty());
  (void)lovin;
}

TEST_F(RewardedButton, TheKitsOtherButtons) {
  eng::Object& simple = engine().create("Simple");
  eng::Object& rewarded = engine().create("Rewarded");
  kit->simple = simple.handle();
  kit->rewarded = rewarded.handle();
  // This call has to leave both objects off; ShowVideoAds, with an interstitial ready, then has to
  // switch the first one on.
  kit->ShowVungle();
  EXPECT_FALSE(simple.activeSelf());
  EXPECT_FALSE(rewarded.activeSelf());
  eng::videoAds().interstitialReady = true;
  kit->ShowVideoAds();
  EXPECT_TRUE(simple.activeSelf());
  kit->ShowAppLovinBanner();
  EXPECT_EQ(eng::appLovin().bannerX, -10000);
  EXPECT_EQ(eng::appLovin().bannerY, -50000);
  kit->HideAppLovinBanner();
  EXPECT_FALSE(eng::appLovin().bannerShown);
  // Nothing is cached yet, so this call logs its attempt and its failure and adds nothing to the
  // shown ads. The same call after the cache is filled does show one.
  kit->ChartBoost();
  EXPECT_TRUE(eng::log::contains("ChartBoost MainMenuStart"));
  EXPECT_TRUE(eng::log::contains("ChartBoost not available MainMenuStart"));
  eng::chartboost().cached = {"MainMenuStart", "GameLoopEnd"};
  kit->ChartBoost();
  kit->ChartBoostGLEnd();
  EXPECT_TRUE(eng::log::contains("ChartBoost Shown MainMenuStart"));
  // Compared in order. The four entries match the successful calls, and the first ChartBoost call
  // is absent.
  EXPECT_EQ(shown(), (Shown{"video interstitial", "applovin banner -10000 -50000",
                            "chartboost interstitial MainMenuStart", "chartboost interstitial GameLoopEnd"}));
}

struct KitStartCase {
  const char* name;
  std::set<std::string> cached;
  // Order counts, because the whole vector is compared: MainMenuEnd, MainMenuStart, Static,
  // GameLoopEnd, less whatever is cached.
  std::vector<std::string> asked;
  bool startLine;
};

class KitStart : public RewardedButton, public testing::WithParamInterface<KitStartCase> {};

TEST_P(KitStart, CachesChartboostWhereItHasNothingAndSaysSoOnlyForMainMenuStart) {
  const KitStartCase& c = GetParam();
  // The fixture has already added the kit, but it looks at the cache in its first frame, so
  // filling it here is in time.
  eng::chartboost().cached = c.cached;
  frames(1);
  EXPECT_EQ(eng::chartboost().cacheRequests, c.asked);
  EXPECT_EQ(eng::log::contains("Cache ChartBoost MM Start"), c.startLine);
}

// In "mainMenuStart" three places are still requested, yet the log line is not expected, since it
// belongs to that one place.
INSTANTIATE_TEST_SUITE_P(
    Cached, KitStart,
    testing::Values(KitStartCase{"static", {"Static"}, {"MainMenuEnd", "MainMenuStart", "GameLoopEnd"}, true},
                    KitStartCase{"mainMenuStart", {"MainMenuStart"}, {"MainMenuEnd", "Static", "GameLoopEnd"}, false},
                    KitStartCase{"all", {"MainMenuEnd", "MainMenuStart", "Static", "GameLoopEnd"}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ AppLovin event texts

class OddEvents : public AdsWorld, public testing::WithParamInterface<std::string> {};

// Feeds raw event texts to a running adapter. Each has to end as one platform log line, with no
// new load and no reward.
TEST_P(OddEvents, AreLoggedAndChangeNothing) {
  engine().create("Lovin_Kestrix").add<Lovin_Kestrix>();
  frames(1);
  // Taken after the first frame, so that the adapter's own starting load is not counted against
  // the event.
  int loads = eng::appLovin().rewardedLoads;
  eng::appLovin().deliver(GetParam());
  EXPECT_EQ(eng::appLovin().rewardedLoads, loads);
  EXPECT_FALSE(eng::log::contains("Reward Received and Video Type0"));
  const eng::LogLine& last = eng::log::lines().back();
  EXPECT_TRUE(last.platform);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(last.text.rfind("applovin: event \"", 0), 0u);
  // The text of 100000 letters has to be cut before it is logged.
  EXPECT_LT(last.text.size(), 300u);
}

// The explicit length of 5 keeps the text that starts with a zero byte; without it the string
// would end there and repeat the empty case. The reward texts cover missing fields, an amount that
// is no number, and one of twenty digits, too large for 64 bits.
INSTANTIATE_TEST_SUITE_P(Texts, OddEvents,
                         testing::Values(std::string(), std::string(100000, 'A'), std::string("\0\x01\xff|\n", 5),
                                         std::string("REWARDAPPROVEDINFO"), std::string("REWARDAPPROVEDINFO|ten|coins"),
                                         std::string("REWARDAPPROVEDINFO|99999999999999999999|coins"),
                                         std::string("LOADFAILED ")));

TEST_F(AdsWorld, FailingLoadsAreRetriedAHundredTimesOutsideTheMenu) {
  engine().create("Lovin_Kestrix").add<Lovin_Kestrix>();
  eng::appLovin().reportLoadFailures = true;
  // Far more frames than a hundred retries use, so the count stops at the limit and not because
  // the test ended.
  frames(300);
  // One load at the start plus the hundred retries.
  EXPECT_EQ(eng::appLovin().rewardedLoads, 1 + 100);
  EXPECT_EQ(engine().findBehaviour<Lovin_Kestrix>()->count, 100);
}

}  // namespace
