// The AppLovin listener's handling of the client's event texts.
#include <gtest/gtest.h>

#include "ads/Lovin_Kestrix.h"
#include "platform/ads.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "platform/net.h"
#include "platform/platform.h"
#include "engine/store.h"
#include "support/park.h"
#include "support/fixtures.h"

namespace {

// Drives Lovin_Kestrix with event texts pushed through the client's deliver and checks what they
// change: cash, sound volume, ad loads and the retry count. The fixture builds three scenes, loads
// the park and adds the listener, so the tests begin with one rewarded load and one interstitial
// preload already counted. Expected counts in the tests build on that baseline and on the events
// delivered before.
class AppLovinEvents : public testing_support::EngineTest {
 protected:
  // Build index 0 is the launch scene, 1 the menu, 2 the park.
  void SetUp() override {
    engine().addScene("Launch", [](eng::Engine&) {});
    engine().addScene("MainMenu", [](eng::Engine&) {});
    engine().addScene("Level1", [](eng::Engine& e) { testing_support::MiniPark p(e); });
    // The key has to be in place before the component is added, because starting hands it to the
    // client.
    Lovin_Kestrix::sdkKey = "test-key";
    engine().loadSceneNow("Level1");
    // The object's name matters: the client is expected to hold this same text as its listener.
    eng::Object& o = engine().create("AppLovinListener");
    lovin = &o.add<Lovin_Kestrix>();
    frames(1);
  }
  Lovin_Kestrix* lovin = nullptr;
  int cash() { return eng::store().getInt("Cash", 0); }
};

TEST_F(AppLovinEvents, StartingSetsUpTheClientAndListensUnderItsObjectName) {
  eng::AppLovinClient& c = eng::appLovin();
  EXPECT_TRUE(c.initialised);
  EXPECT_EQ(c.sdkKey, "test-key");
  EXPECT_EQ(c.listener, "AppLovinListener");
  EXPECT_EQ(c.rewardedLoads, 1);
  EXPECT_EQ(c.interstitialPreloads, 1);
  engine().loadScene("MainMenu");
  frames(2);
  EXPECT_NE(engine().find("AppLovinListener"), nullptr) << "the listener survives scene loads";
}

TEST_F(AppLovinEvents, ARewardWithThreeFieldsRewardsOnceAndAsksForTheNextVideo) {
  // With type 2 the reward is 100 cash; the 10 in the event text is not the sum paid.
  Data_Kestrix::VideoType = 2;
  // Muted first, so that a volume of 1 afterwards can only come from the event.
  eng::setListenerVolume(0);
  eng::appLovin().deliver("REWARDAPPROVEDINFO|10|coins");
  EXPECT_EQ(cash(), 100);
  EXPECT_EQ(eng::log::count("Reward Received and Video Type2"), 1u);
  EXPECT_EQ(eng::listenerVolume(), 1.0f);
  EXPECT_EQ(eng::appLovin().rewardedLoads, 2);
  EXPECT_EQ(eng::store().getString("a", ""), "rewarded ad is called");
}

TEST_F(AppLovinEvents, ARewardWithoutItsThirdFieldOrANumberRewardsNothing) {
  Data_Kestrix::VideoType = 2;
  // In turn: no third field, an amount in words, no fields at all, and an empty amount. The text
  // under "a" is stored although nothing is paid, so it does not prove a reward.
  for (const char* ev :
       {"REWARDAPPROVEDINFO|10", "REWARDAPPROVEDINFO|ten|coins", "REWARDAPPROVEDINFO", "REWARDAPPROVEDINFO||coins"}) {
    SCOPED_TRACE(ev);
    eng::appLovin().deliver(ev);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(eng::appLovin().rewardedLoads, 1);
    EXPECT_EQ(eng::store().getString("a", ""), "rewarded ad is called");
  }
  eng::setListenerVolume(0);
  eng::appLovin().deliver("REWARDAPPROVEDINFO|10");
  EXPECT_EQ(eng::listenerVolume(), 1.0f) << "a well-formed amount brings the sound back even without a reward";
}

TEST_F(AppLovinEvents, WithoutANetworkEveryEventIsIgnored) {
  Data_Kestrix::VideoType = 2;
  // The network check comes before any effect: otherwise DISPLAYEDINTER would mute the sound,
  // LOADFAILED would raise count, and the reward text would store "a".
  eng::scriptedNetwork()->reach = eng::Reachability::NotReachable;
  for (const char* ev : {"REWARDAPPROVEDINFO|10|coins", "DISPLAYEDINTER", "LOADFAILED"}) eng::appLovin().deliver(ev);
  EXPECT_EQ(cash(), 0);
  EXPECT_FALSE(eng::store().has("a"));
  EXPECT_EQ(eng::listenerVolume(), 1.0f);
  EXPECT_EQ(eng::appLovin().rewardedLoads, 1);
  EXPECT_EQ(lovin->count, 0);
}

TEST_F(AppLovinEvents, TheGameIsSilentWhileAnAdPlays) {
  struct Case {
    const char* ev;
    float volume;
    int preloads;
  };
  // The cases share one client and depend on their order. Preloads go from 1 at the start to 2 on
  // DISPLAYEDINTER and 3 on VIDEOBEGAN; LOADEDINTER leaves the volume alone, so it still reads the
  // 0 set by VIDEOBEGAN.
  for (Case c : {Case{"DISPLAYEDINTER", 0, 2}, Case{"HIDDENINTER", 1, 2}, Case{"VIDEOBEGAN", 0, 3},
                 Case{"LOADEDINTER", 0, 3}, Case{"VIDEOSTOPPED", 1, 3}}) {
    SCOPED_TRACE(c.ev);
    eng::appLovin().deliver(c.ev);
    EXPECT_EQ(eng::listenerVolume(), c.volume);
    EXPECT_EQ(eng::appLovin().interstitialPreloads, c.preloads);
  }
}

TEST_F(AppLovinEvents, FailedLoadsAreRetriedAHundredTimesUntilTheMenuIsVisited) {
  // Of 150 failures the first 100 each ask for a new load and the last 50 do nothing, so the loads
  // end at 1 + 100 = 101.
  for (int i = 0; i < 150; ++i) eng::appLovin().deliver("LOADFAILED");
  EXPECT_EQ(eng::appLovin().rewardedLoads, 1 + 100);
  EXPECT_EQ(lovin->count, 100);
  EXPECT_EQ(lovin->ActiveSceneName, "Level1");
  engine().loadScene("MainMenu");
  frames(2);
  // The event resets count to 0 and then spends one retry, which gives count 1 and load number
  // 102.
  eng::appLovin().deliver("LOADFAILED");
  EXPECT_EQ(lovin->count, 1) << "an event in the menu resets the budget";
  EXPECT_EQ(eng::appLovin().rewardedLoads, 102);
}

TEST_F(AppLovinEvents, AShownRewardedVideoPaysThroughItsEvents) {
  Data_Kestrix::VideoType = 2;
  // With the other video source not ready and this one ready, ShowRewardedAd has to go through
  // AppLovin.
  eng::videoAds().ready = false;
  eng::appLovin().rewardedReady = true;
  GameManagerScript::instance->ShowRewardedAd();
  // The test delivers no event itself; these frames give the client time to send its own.
  frames(40);
  EXPECT_EQ(cash(), 100);
  EXPECT_EQ(eng::listenerVolume(), 1.0f);
}

}  // namespace
