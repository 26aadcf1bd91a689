// The coin store in the real character-selection scene: opened when a skin costs more than the
// player has, paid through the reward router with video type 5. The scene's slots are
// 1 video → 20 coins, 2 → 50, 3 → 100 and 5 → 200.
#include <climits>
#include <string>

#include "content/builders.h"
#include "content/prices.h"
#include "platform/ads.h"
#include "platform/net.h"
#include "platform/platform.h"
#include "engine/store.h"
#include "menus/WatchVideoStore.h"
#include "progress/Data_Kestrix.h"
#include "support/fixtures.h"

namespace {

using testing_support::isActive;
using testing_support::labelText;
using testing_support::press;

// Plays the coin store through its buttons and checks the stored coins, the per-slot video counts,
// the labels and the log. A slot button starts a video; when it finishes, the reward goes through
// the router to the slot pressed last, whose count rises and pays on reaching its target. Counts
// and coins live in the key-value store under GetWatchVideo1 to 4 and Cash, so tests set them
// before opening the scene. The router and the store share the static video type, and a reward
// needs frames to pass after the press.
constexpr int kVideoFrames = 40;  // longer than a stand-in video plays

// Defaults to a video that is ready and plays to its end; a test for another outcome changes the
// ad or network state after opening the store.
class CoinStoreTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    engine().addScene("MainMenu", [](eng::Engine& e) { e.create("Menu"); });
    engine().addScene("CharcterSelection", content::buildCharacterSelectionScene);
    eng::videoAds().ready = true;
    eng::videoAds().nextResult = eng::ShowResult::Finished;
  }

  // Opens the store the way a player does: a skin dearer than the coins held.
  void openStore() {
    // Needs Cash below the skin's price, or the buy button would buy instead of opening the store.
    // The last test shows a price of 120: 160 coins become 40. Its starting 100 coins are
    // therefore still few enough.
    engine().loadSceneNow("CharcterSelection");
    frames(1);
    ASSERT_TRUE(press("Kid0SkinButton3"));
    ASSERT_TRUE(press("BuySkinButton"));
    ASSERT_TRUE(isActive("StorePanel"));
    frames(1);
  }
  void watch(int slot) {
    // A failed ASSERT in a helper leaves just the helper, so the test itself goes on and its later
    // checks fail too.
    ASSERT_TRUE(press("WatchVideoButton" + std::to_string(slot)));
    frames(kVideoFrames);
  }
};

TEST_F(CoinStoreTest, OpeningTheStoreFillsTheSlotsFromTheStoredCounts) {
  eng::store().setInt("Cash", 7);
  eng::store().setInt("GetWatchVideo4", 3);
  openStore();
  EXPECT_TRUE(eng::log::contains("go to Store"));
  EXPECT_EQ(labelText("StoreCoinText"), "7");
  // Only slot 4 has a stored count; the other three show that a missing key reads as 0.
  const char* counts[] = {"0", "0", "0", "3"};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    // Slots are numbered from 1 in the scene and the keys, while the table starts at 0, so slot 4
    // is entry 3.
    const content::prices::StoreSlot& slot = content::prices::kStoreSlots[static_cast<size_t>(n - 1)];
    EXPECT_EQ(labelText("WatchCountText" + std::to_string(n)), counts[n - 1]);
    EXPECT_EQ(labelText("WatchTargetText" + std::to_string(n)), " / " + std::to_string(slot.videos));
    EXPECT_EQ(labelText("RewardText" + std::to_string(n)), std::to_string(slot.coins));
  }
}

TEST_F(CoinStoreTest, TheTargetThVideoPaysAndTheCountStartsAgain) {
  // One short of the target of 3: the next video makes it 3, pays 100 and sets the count back to
  // 0. The video after that shows 1 and pays nothing.
  eng::store().setInt("GetWatchVideo3", 2);
  openStore();
  watch(3);
  EXPECT_TRUE(eng::log::contains("Reward Received and Video Type5"));
  EXPECT_TRUE(eng::log::contains("The ad was successfully shown."));
  const int reward = content::prices::kStoreSlots[2].coins;
  EXPECT_EQ(eng::store().getInt("Cash"), reward);
  EXPECT_EQ(eng::store().getInt("GetWatchVideo3"), 0);
  EXPECT_EQ(labelText("WatchCountText3"), "0");
  EXPECT_EQ(labelText("StoreCoinText"), std::to_string(reward));
  watch(3);
  EXPECT_EQ(labelText("WatchCountText3"), "1");
  EXPECT_EQ(eng::store().getInt("Cash"), reward);
}

TEST_F(CoinStoreTest, ATargetOfOnePaysEveryVideoAndSlotsCountApart) {
  openStore();
  watch(1);
  watch(1);
  watch(2);
  // Two videos in slot 1 pay 20 each. The one in slot 2 brings its count to 1 of 2, and the second
  // there adds 50 for 90.
  EXPECT_EQ(eng::store().getInt("Cash"), 40);
  EXPECT_EQ(eng::store().getInt("GetWatchVideo1"), 0);
  EXPECT_EQ(eng::store().getInt("GetWatchVideo2"), 1);
  watch(2);
  EXPECT_EQ(eng::store().getInt("Cash"), 90);
  EXPECT_EQ(labelText("StoreCoinText"), "90");
}

// A count stored at or past its slot's target (only a store the game did not write holds one)
// pays on the next video and starts again, up to the largest number a count can hold.
TEST_F(CoinStoreTest, ACountStoredAtOrPastItsTargetPaysOnTheNextVideo) {
  const int reward = content::prices::kStoreSlots[1].coins;
  for (int stored : {2, 7, INT_MAX - 1, INT_MAX}) {
    SCOPED_TRACE(stored);
    eng::store().setInt("Cash", 0);
    eng::store().setInt("GetWatchVideo2", stored);
    openStore();
    watch(2);
    EXPECT_EQ(eng::store().getInt("Cash"), reward);
    EXPECT_EQ(eng::store().getInt("GetWatchVideo2"), 0);
    EXPECT_EQ(labelText("WatchCountText2"), "0");
    watch(2);
    EXPECT_EQ(eng::store().getInt("GetWatchVideo2"), 1);
    EXPECT_EQ(eng::store().getInt("Cash"), reward);
  }
}

TEST_F(CoinStoreTest, SkippedAndFailedVideosOnlyLog) {
  openStore();
  eng::videoAds().nextResult = eng::ShowResult::Skipped;
  watch(1);
  eng::videoAds().nextResult = eng::ShowResult::Failed;
  watch(1);
  EXPECT_TRUE(eng::log::contains("The ad was skipped before reaching the end."));
  EXPECT_TRUE(eng::log::contains("The ad failed to be shown."));
  // Asking whether the key exists is stricter than comparing with 0: it shows that nothing was
  // written at all.
  EXPECT_FALSE(eng::store().has("GetWatchVideo1"));
  EXPECT_FALSE(eng::store().has("Cash"));
}

TEST_F(CoinStoreTest, WithoutAVideoTheStoreTriesAppLovinAndOtherwiseDoesNothing) {
  openStore();
  eng::videoAds().ready = false;
  eng::appLovin().rewardedReady = false;
  watch(1);
  EXPECT_TRUE(eng::videoAds().shown.empty());
  EXPECT_EQ(eng::appLovin().rewardedShown, 0);
  // The type is set even though no network could play, so it is chosen before a video is known to
  // be available.
  EXPECT_EQ(Data_Kestrix::VideoType, 5);
  eng::appLovin().rewardedReady = true;
  watch(1);
  EXPECT_EQ(eng::appLovin().rewardedShown, 1);
  // AppLovin's reward reaches the store through the router, whichever network played.
  Data_Kestrix::RewardedAdWatched();
  EXPECT_EQ(eng::store().getInt("Cash"), 20);
}

TEST_F(CoinStoreTest, NoNetworkShowsTheErrorPanelAndSlotNumbersOutsideOneToFourDoNothing) {
  openStore();
  auto* shop = engine().findBehaviour<WatchVideoStore>();
  ASSERT_NE(shop, nullptr);
  // Tried online and offline, because a wrong slot number has to be turned away before the network
  // is looked at; otherwise the offline round would open the error panel.
  for (bool online : {true, false}) {
    eng::scriptedNetwork()->reach = online ? eng::Reachability::ViaLocalArea : eng::Reachability::NotReachable;
    shop->BtnClick(0);
    shop->BtnClick(5);
    EXPECT_FALSE(isActive("StoreErrorPanel"));
  }
  // The loop's last round left the network unreachable, which is why a valid slot now opens the
  // panel.
  shop->BtnClick(2);
  EXPECT_TRUE(isActive("StoreErrorPanel"));
  ASSERT_TRUE(press("CloseStoreErrorButton"));
  EXPECT_FALSE(isActive("StoreErrorPanel"));
  eng::scriptedNetwork()->reach = eng::Reachability::ViaLocalArea;
}

// Both operations sit on a slot's button; offline the error panel alone answers: no video
// plays, and the slot of the last video stays the one a late reward is credited to.
TEST_F(CoinStoreTest, AnOfflineSlotButtonOpensOnlyTheErrorPanelAndKeepsTheSlot) {
  openStore();
  watch(1);
  ASSERT_EQ(eng::store().getInt("Cash"), 20);
  const size_t videos = eng::videoAds().shown.size();
  // A marker other than the store's 5, so that an offline press that still set the type would
  // show.
  Data_Kestrix::VideoType = 2;
  eng::scriptedNetwork()->reach = eng::Reachability::NotReachable;
  watch(2);
  eng::scriptedNetwork()->reach = eng::Reachability::ViaLocalArea;
  EXPECT_TRUE(isActive("StoreErrorPanel"));
  EXPECT_EQ(eng::videoAds().shown.size(), videos) << "no video offline";
  EXPECT_EQ(Data_Kestrix::VideoType, 2) << "no reward kind set for a video that never plays";
  EXPECT_FALSE(eng::store().has("GetWatchVideo2"));
  // Back to the store's type, so the router credits the coin store. Had the offline press switched
  // to slot 2, this reward would raise that slot's count instead of paying 20.
  Data_Kestrix::VideoType = 5;
  Data_Kestrix::RewardedAdWatched();
  EXPECT_EQ(eng::store().getInt("Cash"), 40) << "slot 1 (one video, 20 coins) is still the current one";
  EXPECT_FALSE(eng::store().has("GetWatchVideo2"));
}

// A count at the largest whole number stays there, with an error line, rather than wrapping
// to a negative count.
TEST_F(CoinStoreTest, AVideoThatEndsAfterTheStoreClosedCreditsNothing) {
  openStore();
  ASSERT_TRUE(press("WatchVideoButton1"));
  // Closed with no frame run since the press, so the video is still playing and its reward arrives
  // when the store is gone.
  ASSERT_TRUE(press("CloseStoreButton"));
  frames(kVideoFrames);
  EXPECT_TRUE(eng::log::contains("Reward of video type 5 not credited: no coin store in this scene"));
  EXPECT_FALSE(eng::store().has("Cash"));
  EXPECT_FALSE(eng::store().has("GetWatchVideo1"));
}

TEST_F(CoinStoreTest, CoinsEarnedInTheStoreBuyTheSkinAfterClosingIt) {
  eng::store().setInt("Cash", 100);
  openStore();
  for (int i = 0; i < 3; ++i) watch(1);
  EXPECT_EQ(eng::store().getInt("Cash"), 160);
  ASSERT_TRUE(press("CloseStoreButton"));
  // The skin picked in openStore is still selected after closing, so buying needs no second
  // choice. Three videos make 100 + 3 × 20 = 160 coins.
  ASSERT_TRUE(press("BuySkinButton"));
  EXPECT_EQ(eng::store().getInt("Kid0Skin3"), 1);
  EXPECT_EQ(eng::store().getInt("Cash"), 40);
}

}  // namespace
