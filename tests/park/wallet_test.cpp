// The park's coin wallet and the rewarded videos of its buttons.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/platform.h"
#include "support/park.h"
#include "support/fixtures.h"

namespace {

using testing_support::MiniPark;

class Wallet : public testing_support::EngineTest {};

TEST_F(Wallet, EveryCoinIsCreditedShownStoredAndHeardOverlapping) {
  MiniPark p(engine());
  // Stored after the park is built, so a total of 9 (7 + 1 + 1) shows that AddCoins starts from
  // the stored balance and not from a count taken at start.
  eng::store().setInt("Cash", 7);
  p.wallet->AddCoins(1);
  p.wallet->AddCoins(1);
  // The default of -1 tells a missing key apart from a stored zero.
  EXPECT_EQ(eng::store().getInt("Cash", -1), 9);
  EXPECT_EQ(CoinManagerScript::cointCount, 9);
  EXPECT_EQ(p.wallet->coinText->text, "9");
  EXPECT_EQ(p.coinSource->oneShots, (std::vector<std::string>{"coin", "coin"}));
  EXPECT_EQ(p.coinSource->plays, 0) << "pickups are one-shots, never a restart of the source";
}

TEST_F(Wallet, TheLabelShowsTheStoredBalanceWhenTheWalletStarts) {
  eng::store().setInt("Cash", 345);
  MiniPark p(engine());
  EXPECT_EQ(p.wallet->coinText->text, "345");
  EXPECT_EQ(CoinManagerScript::instance.get(), p.wallet);
}

TEST_F(Wallet, TheBalanceNeverGoesNegativeNorWraps) {
  MiniPark p(engine());
  eng::store().setInt("Cash", 5);
  // 5 - 6 would be -1, so the whole change is refused: the balance stays at 5 and is not cut to 0.
  p.wallet->AddCoins(-6);
  EXPECT_EQ(eng::store().getInt("Cash", -1), 5);
  eng::store().setInt("Cash", 2147483600);
  // The sum would exceed the largest 32-bit int by 53, so the balance stops at 2147483647.
  p.wallet->AddCoins(100);
  EXPECT_EQ(eng::store().getInt("Cash", -1), 2147483647);
}

TEST_F(Wallet, TheParkVideoPaysAHundredAndTheLastPurposeRepeatsOnALaterVideo) {
  MiniPark p(engine());
  p.gm->ShowRewardedAd();
  EXPECT_EQ(Data_Kestrix::VideoType, 2);
  EXPECT_EQ(eng::videoAds().shown, (std::vector<std::string>{"rewardedVideo"}));
  frames(40);
  EXPECT_EQ(eng::store().getInt("Cash", -1), 100);
  EXPECT_TRUE(eng::log::contains("Reward Received and Video Type2"));
  // No new request: a finished video credits the same purpose again.
  p.gm->HandleShowResult(eng::ShowResult::Finished);
  EXPECT_EQ(Data_Kestrix::VideoType, 2);
  EXPECT_EQ(eng::store().getInt("Cash", -1), 200);
}

TEST_F(Wallet, AVideoRequestTriesTheVideoNetworkThenAppLovinThenNothing) {
  MiniPark p(engine());
  eng::videoAds().ready = false;
  eng::appLovin().rewardedReady = true;
  p.gm->ShowRewardedAd();
  EXPECT_EQ(eng::appLovin().rewardedShown, 1);
  // AppLovin is asked only because the video network is not ready, and just one of the two shows a
  // video.
  EXPECT_TRUE(eng::videoAds().shown.empty());

  eng::appLovin().rewardedReady = false;
  // Clears the lines of the first request, so the check for game texts covers the second alone.
  eng::log::clear();
  p.gm->WatchVideoTicketBox();
  frames(40);
  EXPECT_EQ(Data_Kestrix::VideoType, 4) << "the purpose is kept even when no video comes";
  EXPECT_EQ(eng::appLovin().rewardedShown, 1);
  EXPECT_TRUE(eng::log::gameTexts().empty());
  EXPECT_TRUE(eng::platform().toasts.empty());
  // Reading back the default shows that no balance was ever written, not even a zero.
  EXPECT_EQ(eng::store().getInt("Cash", -1), -1);
}

TEST_F(Wallet, AVideoEndingAfterTheParkIsGoneCreditsNothing) {
  engine().addScene("Level1", [](eng::Engine& e) { MiniPark p(e); });
  engine().addScene("Other", [](eng::Engine&) {});
  engine().loadSceneNow("Level1");
  frames(1);
  // The MiniPark is a local of the scene builder and is gone by now, so the manager is reached
  // through its static instance.
  GameManagerScript::instance->ShowRewardedAd();
  // The load is requested while the video is still running, so its result arrives when the park no
  // longer exists. VideoType is static and keeps its 2.
  engine().loadScene("Other");
  frames(40);
  EXPECT_EQ(eng::store().getInt("Cash", -1), -1);
  EXPECT_EQ(Data_Kestrix::VideoType, 2);
}

TEST_F(Wallet, TheRewardHolderSurvivesSceneLoads) {
  engine().addScene("A", [](eng::Engine& e) { e.create("AdsData").add<Data_Kestrix>(); });
  engine().addScene("B", [](eng::Engine&) {});
  engine().loadSceneNow("A");
  frames(1);
  engine().loadScene("B");
  // The first frame carries out the load, and the second shows that the holder is still there in
  // the new scene.
  frames(2);
  EXPECT_EQ(engine().sceneName(), "B");
  EXPECT_NE(engine().findBehaviour<Data_Kestrix>(), nullptr);
}

TEST_F(Wallet, EachRewardCodeReachesItsTarget) {
  MiniPark p(engine());
  eng::store().setInt("Cash", 5);
  testing_support::MiniAttraction swing = p.attraction("Swing", 30);
  p.enter(swing);
  // These codes run before code 4 because they must leave the figure hidden; after a boarding that
  // check would mean nothing.
  for (int code : {0, 1, 5, 9}) {
    Data_Kestrix::VideoType = code;
    Data_Kestrix::RewardedAdWatched();
    EXPECT_TRUE(eng::log::contains("Reward Received and Video Type" + std::to_string(code)));
  }
  EXPECT_EQ(eng::store().getInt("Cash", -1), 5) << "codes 0, 1, 5 and unknown codes credit nothing in the park";
  EXPECT_FALSE(p.figure->activeSelf());
  // Setting the code by hand skips the video and tests the routing in RewardedAdWatched alone. The
  // attraction entered above is the one that gets boarded.
  Data_Kestrix::VideoType = 4;
  Data_Kestrix::RewardedAdWatched();
  EXPECT_TRUE(p.figure->activeSelf()) << "a ticket video boards the current attraction";
  EXPECT_EQ(eng::store().getInt("Cash", -1), 5);
}

}  // namespace
