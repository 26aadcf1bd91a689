// The banner placeholder, the ad-loading cover, the screen-metric utilities and the ad kit's
// test scenes in the game's build.
#include <gtest/gtest.h>

#include "ads/AppController_Kestrix.h"
#include "ads/BannerResizeScript.h"
#include "ads/DestroyAdsLoadPannel.h"
#include "ads_fixture.h"
#include "content/scenes.h"
#include "platform/display.h"
#include "platform/remote_settings.h"
#include "engine/store.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace {

using ads_test::AdsWorld;
using ads_test::Shown;
using testing_support::isActive;
using testing_support::press;

// A screen density and the banner height it must give.
struct Density {
  float dpi;
  float height;
};

class BannerHeight : public AdsWorld, public testing::WithParamInterface<Density> {};

TEST_P(BannerHeight, FollowsTheScreenDensity) {
  eng::Object& img = engine().create("BannerImage");
  auto& image = img.add<eng::Image>();
  auto& rect = img.add<eng::UiRect>();
  engine().create("Resize").add<BannerResizeScript>().BannerImg = &image;
  eng::display().dpi = GetParam().dpi;
  // An odd width, to show the rounding: 1081 / 2 gives 540 and not 540.5.
  eng::display().width = 1081;
  frames(1);
  EXPECT_EQ(rect.height, GetParam().height);
  EXPECT_EQ(rect.width, 540) << "half the width, by whole pixels";
}

// The rows sit on both sides of each limit: below 400 the height is 32, from 400 up to and
// including 720 it is 50, and above 720 it is 90. A density of 0 falls in the lowest group.
INSTANTIATE_TEST_SUITE_P(Densities, BannerHeight,
                         testing::Values(Density{399.9f, 32}, Density{400, 50}, Density{720, 50}, Density{720.1f, 90},
                                         Density{0, 32}));

// Three frames give three log lines, so the size is not worked out just once at the start. A
// density and width changed later take effect in the next frame: 2000 / 2 = 1000.
TEST_F(AdsWorld, TheBannerPlaceholderIsSizedAgainEveryFrameAndLogsTheDensity) {
  eng::Object& img = engine().create("BannerImage");
  auto& image = img.add<eng::Image>();
  auto& rect = img.add<eng::UiRect>();
  engine().create("Resize").add<BannerResizeScript>().BannerImg = &image;
  eng::display().dpi = 320;
  frames(3);
  EXPECT_EQ(eng::log::count("320"), 3u);
  eng::display().dpi = 480;
  eng::display().width = 2000;
  frames(1);
  EXPECT_EQ(rect.height, 50);
  EXPECT_EQ(rect.width, 1000);
}

// 0.25 s is short of the limit and 0.25 + 0.1 = 0.35 s is past it. The cover is hidden in between,
// so its countdown must not depend on the object being active.
TEST_F(AdsWorld, TheAdLoadingCoverRemovesItselfAfterAThirdOfASecond) {
  eng::Object& cover = engine().create("Cover");
  cover.add<DestroyAdsLoadPannel>();
  seconds(0.25f);
  EXPECT_TRUE(isActive("Cover"));
  cover.setActive(false);
  seconds(0.1f);
  EXPECT_EQ(engine().findAll<DestroyAdsLoadPannel>(true).size(), 0u) << "hiding it does not keep it";
}

TEST_F(AdsWorld, ScreenMetricsConvertDesignUnitsAndBack) {
  eng::display().width = 1920;
  eng::display().height = 1080;
  // The design screen is 1280 by 720, so both factors are 1.5 here: 640 * 1.5 = 960 and 360 * 1.5
  // = 540. The R functions divide by the same factors.
  EXPECT_FLOAT_EQ(AppController_Kestrix::getMWidth(640), 960);
  EXPECT_FLOAT_EQ(AppController_Kestrix::getMHeight(360), 540);
  EXPECT_FLOAT_EQ(AppController_Kestrix::getRWidth(960), 640);
  EXPECT_FLOAT_EQ(AppController_Kestrix::getRHeight(540), 360);
  eng::Object& a = engine().create("A");
  // The second handle is empty and must be passed over.
  eng::Handle<eng::Object> list[] = {a.handle(), {}};
  AppController_Kestrix::ButtonsOff(list, false);
  EXPECT_FALSE(a.activeSelf());
}

// The game's own build, from the ad test menu to the test play screen and back to the menu.
class AdTestScenes : public AdsWorld {
 protected:
  // The settings are in place before a scene loads, because the scene's configuration object reads
  // them as it is created.
  AdTestScenes() {
    content::registerGameScenes(engine());
    AdsIds_Kestrix::adsCount = 1;
    eng::remoteSettings().set("Ads_Status", true);
    eng::adMob().interstitialFill = true;
    eng::videoAds().interstitialReady = true;
  }
};

TEST_F(AdTestScenes, SitAfterTheParkAndTheirButtonsSwitchPanelsAndScenes) {
  // Compared with Level1 and not with fixed numbers, so scenes added earlier in the list do not
  // break the test.
  EXPECT_EQ(engine().sceneIndex("AdsTest"), engine().sceneIndex("Level1") + 1);
  EXPECT_EQ(engine().sceneIndex("GamePlay"), engine().sceneIndex("Level1") + 2);
  engine().loadScene("AdsTest");
  frames(20);
  EXPECT_FALSE(isActive("AdsLoadPannel")) << "the cover is gone";
  EXPECT_EQ(shown(), Shown{"admob interstitial"}) << "the menu panel's caller";
  ASSERT_TRUE(press("SelectionButton"));
  EXPECT_TRUE(isActive("selectionPannel"));
  EXPECT_FALSE(isActive("MainMenuPannel"));
  frames(12);
  // Leaves time for the interstitial requested after the first show to load before the menu panel
  // opens again.
  frames(eng::adMob().framesToLoad + 1);
  ASSERT_TRUE(press("MainMenuButton"));
  frames(12);
  ASSERT_TRUE(press("GamePlayButton"));
  frames(2);
  EXPECT_EQ(engine().sceneName(), "GamePlay");
  ASSERT_TRUE(press("PauseButton"));
  EXPECT_FALSE(isActive("gameOn"));
  // The caller acts only after the connectivity probe has answered, hence the wait before the time
  // scale is read.
  frames(12);
  EXPECT_EQ(eng::timeScale(), 0.0f) << "the pause panel's caller stands the game still";
  ASSERT_TRUE(press("pasuePannelBackButton"));
  EXPECT_TRUE(isActive("gameOn"));
  EXPECT_EQ(eng::timeScale(), 1.0f) << "back in the game, time runs again";
  ASSERT_TRUE(press("GameOverButton"));
  frames(12);
  EXPECT_TRUE(eng::store().has("AdsShow"));
  ASSERT_TRUE(press("gameOverPannelMainMenuButton"));
  frames(2);
  EXPECT_EQ(engine().sceneBuildIndex(), 1);
}

// The time scale is global and does not belong to the scene, so leaving from the pause panel has
// to set it back to 1 or the menu would stand still. GamePlay is loaded directly here, so
// Ads_Status is switched on by hand.
TEST_F(AdTestScenes, TheMainMenuReachedFromTheTestPauseRunsAgain) {
  AdsIds_Kestrix::Ads_Status = true;
  engine().loadScene("GamePlay");
  frames(2);
  ASSERT_TRUE(press("PauseButton"));
  frames(12);
  ASSERT_EQ(eng::timeScale(), 0.0f);
  ASSERT_TRUE(press("pasuePannelMainMenuButton"));
  frames(2);
  EXPECT_EQ(engine().sceneBuildIndex(), 1);
  EXPECT_EQ(eng::timeScale(), 1.0f);
}

}  // namespace
