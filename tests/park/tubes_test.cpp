// Choosing a tube at the top of a tower: free, for coins or for a video; and the coin video.
#include "platform/ads.h"
#include "progress/Data_Kestrix.h"
#include "water/tower_park.h"

namespace water_test {
namespace {

class Tubes : public TowerPark {
 protected:
  void SetUp() override {
    // By default a video is available and runs to its end, with AppLovin out of the way; a test
    // changes just the part it is about.
    eng::videoAds().ready = true;
    eng::videoAds().nextResult = eng::ShowResult::Finished;
    eng::appLovin().rewardedReady = false;
  }
  // The video client is shared by the whole process, so its settings would otherwise leak into the
  // next test.
  void TearDown() override { eng::videoAds() = eng::VideoAdsClient{}; }
  void atTheTop(int coins) {
    load({.cash = coins});
    standOnTubeSpot();
    // Standing on the spot is what opens the panel. A failed ASSERT leaves this helper only, and
    // the calling test carries on.
    ASSERT_TRUE(gm().TubeSelectionPanel->activeSelf());
  }
  // The five extra frames leave room for the result to be handled after the video has ended.
  void watchVideo() { frames(eng::videoAds().framesToFinish + 5); }
};

TEST_F(Tubes, TubeZeroIsFreeWithNoCoins) {
  atTheTop(0);
  gm().SelectTube(0);
  ASSERT_NE(tube(), nullptr);
  EXPECT_EQ(tube()->name, "PlainTube(Clone)");
  EXPECT_EQ(cash(), 0);
  EXPECT_FALSE(gm().TubeSelectionPanel->activeSelf());
  EXPECT_FALSE(walker().activeSelf());
}

TEST_F(Tubes, OneCoinShortLeavesThePanelOpenAndLaunchesNothing) {
  atTheTop(9);
  gm().SelectTube(1);
  EXPECT_EQ(tube(), nullptr);
  // The balance is still 9, so the price is checked before any coins are taken.
  EXPECT_EQ(cash(), 9);
  EXPECT_TRUE(gm().TubeSelectionPanel->activeSelf());
  EXPECT_TRUE(walker().activeSelf());
}

TEST_F(Tubes, AnExactBalanceBuysTheTubeAndLeavesZero) {
  atTheTop(20);
  gm().SelectTube(2);
  ASSERT_NE(tube(), nullptr);
  EXPECT_EQ(tube()->name, "fishnew(Clone)");
  EXPECT_EQ(cash(), 0);
  EXPECT_EQ(gm().cashText->text, "0");
}

TEST_F(Tubes, ATubeNumberOutsideTheListIsAnErrorAndCostsNothing) {
  atTheTop(100);
  // The two calls cover both ends of the range and both ways in: 9 is above the list through the
  // coin path, and -1 is below it through the video reward.
  gm().SelectTube(9);
  gm().Reward_TubeOnVideo(-1);
  EXPECT_EQ(tube(), nullptr);
  EXPECT_EQ(cash(), 100);
  EXPECT_TRUE(gm().TubeSelectionPanel->activeSelf());
}

TEST_F(Tubes, ASkippedTubeVideoLaunchesNothingAndTheNextFinishedOneLaunchesTheTubeAskedFor) {
  atTheTop(5);
  eng::videoAds().nextResult = eng::ShowResult::Skipped;
  gm().SelectTubeOnVideo(3);
  EXPECT_EQ(gm().TubeNoForVideoAd, 3);
  EXPECT_EQ(Data_Kestrix::VideoType, 3);
  watchVideo();
  EXPECT_EQ(tube(), nullptr);
  EXPECT_EQ(cash(), 5);
  EXPECT_TRUE(gm().TubeSelectionPanel->activeSelf());

  eng::videoAds().nextResult = eng::ShowResult::Finished;
  gm().SelectTubeOnVideo(3);
  watchVideo();
  ASSERT_NE(tube(), nullptr);
  EXPECT_EQ(tube()->name, "TubeDoubleTube(Clone)");
  // The five coins are untouched after the launch, so a tube won by video is not charged as well.
  EXPECT_EQ(cash(), 5);
}

TEST_F(Tubes, TheParkVideoPaysAHundredCoins) {
  load({.cash = 0});
  gm().ShowRewardedAd();
  EXPECT_EQ(Data_Kestrix::VideoType, 2);
  watchVideo();
  EXPECT_EQ(cash(), 100);
}

}  // namespace
}  // namespace water_test
