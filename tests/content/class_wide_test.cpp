// The game's class-wide fields keep their values through one engine's scene loads, and a new
// engine starts every one of them as a fresh process does, whatever the last run left.
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdMob_Qor.h"
#include "ads/AdsIds_Kestrix.h"
#include "ads/Lovin_Kestrix.h"
#include "engine/engine.h"
#include "progress/CoinManagerScript.h"
#include "progress/Data_Kestrix.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "roster/SkinSelection.h"
#include "roster/hatSelectionScriptBoy.h"

namespace {

// Gives the class-wide fields values that differ from the starting ones the test expects later, so
// a field that is not reset shows up. They are static and outlive an engine, which is why a second
// engine could meet them. A new class-wide field needs a line here and a matching check below.
void dirty() {
  Data_Kestrix::VideoType = 4;
  CoinManagerScript::cointCount = 7;
  SkinSelection::selectedHatNum = 2;
  hatSelectionScriptBoy::selectedCharacter_Num = 5;
  SelfCrossPromotionHandler::_updatesChecked = true;
  Lovin_Kestrix::sdkKey = "key";
  AdMob_Qor::appId = AdMob_Qor::bannerID = AdMob_Qor::interstitialID = AdMob_Qor::testDeviceId = "set";
  AdMob_Qor::bannerPosition = BannerPosition::TopRight;
  AdMob_Qor::bannerSize = BannerSize::Leaderboard;
  AdMob_Qor::adPosition = eng::AdMobPosition::Center;
  AdMob_Qor::adSize = eng::AdMobSize::SmartBanner;
  AdMob_Qor::bannerView = std::make_shared<eng::AdMobBanner>("unit", std::nullopt, eng::AdMobPosition::Top);
  AdMob_Qor::interstitial = std::make_shared<eng::AdMobInterstitial>("unit");
  AdsIds_Kestrix::CB_Promotion = AdsIds_Kestrix::Ads_Status = AdsIds_Kestrix::BannerStatus = true;
  AdsIds_Kestrix::adsCount = 3;
  // 9 matches none of the starting values 0 to 4, so no priority can pass by chance.
  AdsIds_Kestrix::AdPriority0 = AdsIds_Kestrix::AdPriority1 = AdsIds_Kestrix::AdPriority2 =
      AdsIds_Kestrix::AdPriority3 = AdsIds_Kestrix::AdPriority4 = 9;
}

TEST(ClassWideFields, SceneLoadsKeepThemAndANewEngineStartsThemAfresh) {
  auto first = std::make_unique<eng::Engine>();
  first->addScene("A", [](eng::Engine& e) { e.create("Thing"); });
  first->addScene("B", [](eng::Engine& e) { e.create("Other"); });
  first->loadSceneNow("A");
  // Runs after the first scene is up, so the load of B is the only one between the writes and the
  // checks that they were kept.
  dirty();
  first->loadSceneNow("B");
  first->stepFrames(1);
  EXPECT_EQ(SkinSelection::selectedHatNum, 2) << "one run keeps them across scenes";
  EXPECT_EQ(hatSelectionScriptBoy::selectedCharacter_Num, 5);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority4, 9);
  // The first engine is gone before the second is built, as when one run ends and another begins.
  // The fields themselves survive this line.
  first.reset();

  eng::Engine second;
  EXPECT_EQ(Data_Kestrix::VideoType, 0);
  EXPECT_EQ(CoinManagerScript::cointCount, 0);
  EXPECT_EQ(SkinSelection::selectedHatNum, 0);
  EXPECT_EQ(hatSelectionScriptBoy::selectedCharacter_Num, 0);
  EXPECT_FALSE(SelfCrossPromotionHandler::_updatesChecked);
  EXPECT_EQ(Lovin_Kestrix::sdkKey, "");
  EXPECT_EQ(AdMob_Qor::appId, "");
  EXPECT_EQ(AdMob_Qor::bannerID, "");
  EXPECT_EQ(AdMob_Qor::interstitialID, "");
  // This one starts with text, unlike the three above, so blanking the strings alike would fail
  // here.
  EXPECT_EQ(AdMob_Qor::testDeviceId, "358240051111110");
  EXPECT_EQ(AdMob_Qor::bannerPosition, BannerPosition::Bottom);
  EXPECT_EQ(AdMob_Qor::bannerSize, BannerSize::Banner);
  EXPECT_EQ(AdMob_Qor::adPosition, eng::AdMobPosition::Top);
  // Starts holding no size at all, where bannerSize starts at a definite one.
  EXPECT_FALSE(AdMob_Qor::adSize);
  EXPECT_FALSE(AdMob_Qor::bannerView);
  EXPECT_FALSE(AdMob_Qor::interstitial);
  EXPECT_FALSE(AdsIds_Kestrix::CB_Promotion);
  EXPECT_FALSE(AdsIds_Kestrix::Ads_Status);
  EXPECT_FALSE(AdsIds_Kestrix::BannerStatus);
  EXPECT_EQ(AdsIds_Kestrix::adsCount, 0);
  // The priorities start at their own index, 0 to 4, so setting them all to zero would fail from
  // AdPriority1 on.
  EXPECT_EQ(AdsIds_Kestrix::AdPriority0, 0);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority1, 1);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority2, 2);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority3, 3);
  EXPECT_EQ(AdsIds_Kestrix::AdPriority4, 4);
}

}  // namespace
