// The launch switcher, the main menu and the start-point screen, in their real scenes; the
// scenes they lead to are stand-ins.
#include <functional>
#include <string>

#include "ads/AdsIds_Kestrix.h"
#include "content/builders.h"
#include "content/prices.h"
#include "engine/audio.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/remote_settings.h"
#include "engine/store.h"
#include "menus/MainMenuScript.h"
#include "menus/ModeSelectinScript.h"
#include "menus/SceneSwitch_Kestrix.h"
#include "support/fixtures.h"

namespace {

using testing_support::isActive;
using testing_support::labelText;
using testing_support::press;

// Opens each menu scene, presses its buttons and checks the scene reached, the stored values and
// what the player would see. Forward buttons show an overlay and change scene after a delay, so
// those tests look just before and at the moment of the change. The balance and the chosen start
// point pass between scenes through the key-value store, under Cash and ModeNo. The ad switches
// are static and outlast a scene, so a test that changes them has to put them back.
class MenusTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    engine().addScene("Launch", [](eng::Engine& e) { e.create("SceneSwitch").add<SceneSwitch_Kestrix>().time = 2; });
    // Has to stay the second scene added: the launch switcher goes to build index 1, counted from
    // 0 in the order of these calls.
    engine().addScene("MainMenu", content::buildMainMenuScene);
    engine().addScene("CharcterSelection", [](eng::Engine& e) { e.create("Characters"); });
    engine().addScene("ModeSelection", content::buildModeSelectionScene);
    engine().addScene("Level1", [](eng::Engine& e) { e.create("Park"); });
  }
  void open(const std::string& scene) {
    // Loading again builds the scene afresh, so a test can open the same scene twice to see what
    // is read from the store at the start. The one frame lets the new scene run before the checks.
    engine().loadSceneNow(scene);
    frames(1);
  }
};

TEST_F(MenusTest, TheLaunchSceneSwitchesToBuildIndexOneAfterItsTimeAndGoesFullScreen) {
  open("Launch");
  EXPECT_EQ(eng::display().mode, eng::FullScreenMode::Exclusive);
  // Stops short of the switcher's 2 seconds, with room for the frame that open has already run;
  // the next 0.1 s carries it past them.
  seconds(1.9f);
  EXPECT_EQ(engine().sceneName(), "Launch");
  seconds(0.1f);
  EXPECT_EQ(engine().sceneName(), "MainMenu");
}

TEST_F(MenusTest, TheMainMenuPlaysItsMusicAndShowsTheBalanceWithNothingAround) {
  open("MainMenu");
  EXPECT_TRUE(engine().find("MAINMEUSOUND")->get<eng::SoundSource>()->playing());
  EXPECT_EQ(labelText("CoinText"), "0");
  // The shared instance has to be the behaviour of the scene now open, since the reward test calls
  // the menu through it.
  EXPECT_EQ(MainMenuScript::instance.get(), engine().findBehaviour<MainMenuScript>());

  eng::store().setInt("Cash", 250);
  // The label is filled when the scene starts, so the new balance is shown by opening the menu
  // again.
  open("MainMenu");
  EXPECT_EQ(labelText("CoinText"), "250");
}

TEST_F(MenusTest, AMenuWithoutItsMusicObjectIsAnErrorAndStillShowsTheBalance) {
  engine().addScene("QuietMenu", [](eng::Engine& e) {
    auto& menu = e.create("MainMenu").add<MainMenuScript>();
    // The label is wired by hand because this small scene does not come from the content builder;
    // the sound object is left out on purpose.
    menu.cashText = &e.create("CoinText").add<eng::Label>();
  });
  open("QuietMenu");
  EXPECT_TRUE(eng::log::contains("MainMenuScript: the scene has no \"MAINMEUSOUND\" with a sound source"));
  EXPECT_EQ(labelText("CoinText"), "0");
}

TEST_F(MenusTest, TheRewardedCashAddsFiveHundredEachTime) {
  open("MainMenu");
  MainMenuScript::instance->AddCashOnRewardedVideo();
  MainMenuScript::instance->AddCashOnRewardedVideo();
  EXPECT_EQ(eng::store().getInt("Cash"), 2 * content::prices::kMenuVideoCoins);
  // The label has to follow at once, without the scene being opened again.
  EXPECT_EQ(labelText("CoinText"), std::to_string(2 * content::prices::kMenuVideoCoins));
}

TEST_F(MenusTest, PlayShowsTheLoadingOverlayAndLoadsTheCharacterSelectionFourSecondsLater) {
  open("MainMenu");
  ASSERT_TRUE(press("PlayButton"));
  EXPECT_TRUE(isActive("Loading"));
  // The press starts a wait of 4 seconds: at 3.95 the menu is still there, and the last 0.05
  // completes it.
  seconds(3.95f);
  EXPECT_EQ(engine().sceneName(), "MainMenu");
  seconds(0.05f);
  EXPECT_EQ(engine().sceneName(), "CharcterSelection");
}

TEST_F(MenusTest, TheStoreButtonsOpenTheStorePagesWithEncodedIds) {
  open("MainMenu");
  ASSERT_TRUE(press("LikeButton"));
  ASSERT_TRUE(press("MoreAppsButton"));
  // Asserted before the list is indexed, as reading past its end would be undefined. The order of
  // the entries is the order of the presses.
  ASSERT_EQ(eng::platform().openedUrls.size(), 2u);
  EXPECT_EQ(eng::platform().openedUrls[0], "https://play.google.com/store/apps/details?id=com.example.waterpark");
  // The spaces in the name have to go out as %20, since a web address cannot hold them raw.
  EXPECT_EQ(eng::platform().openedUrls[1], "https://play.google.com/store/apps/developer?id=Splash%20Lane%20Games");
}

TEST_F(MenusTest, TheExitDialogAsksFirstAndConfirmingQuits) {
  open("MainMenu");
  EXPECT_FALSE(isActive("ExitDialouge"));
  ASSERT_TRUE(press("ExitGameButton"));
  EXPECT_TRUE(isActive("ExitDialouge"));
  ASSERT_TRUE(press("CancelExitButton"));
  EXPECT_FALSE(isActive("ExitDialouge"));
  // Quitting is recorded as a flag on the platform object, so the test can tell a cancelled exit
  // from a confirmed one and carry on.
  EXPECT_FALSE(eng::platform().quitRequested);
  ASSERT_TRUE(press("ExitGameButton"));
  ASSERT_TRUE(press("ConfirmExitButton"));
  EXPECT_TRUE(eng::platform().quitRequested);
}

TEST_F(MenusTest, OpeningTheStartPointScreenStoresThirteenAndRereadsTheAdSwitches) {
  // Any value but 13 will do; it proves that opening the screen overwrites an earlier choice.
  eng::store().setInt("ModeNo", 4);
  // Both switches start opposite to the values expected below, so a screen that did not read the
  // settings again would fail on each.
  AdsIds_Kestrix::Ads_Status = false;
  AdsIds_Kestrix::BannerStatus = true;
  eng::remoteSettings().set("Ads_Status", true);
  open("ModeSelection");
  EXPECT_EQ(eng::store().getInt("ModeNo"), 13);
  EXPECT_TRUE(AdsIds_Kestrix::Ads_Status);
  EXPECT_FALSE(AdsIds_Kestrix::BannerStatus);  // "BannerView" unknown: off
  // Static, so it would otherwise still be on for the tests that follow.
  AdsIds_Kestrix::Ads_Status = false;
}

TEST_F(MenusTest, NextAtOnceStartsTheParkAtStartPointThirteen) {
  open("ModeSelection");
  ASSERT_TRUE(press("NextButton"));
  EXPECT_TRUE(isActive("Loading"));
  seconds(3.95f);
  EXPECT_EQ(engine().sceneName(), "ModeSelection");
  seconds(0.05f);
  EXPECT_EQ(engine().sceneName(), "Level1");
  // No start point was pressed, so the 13 stored on opening is what the park gets.
  EXPECT_EQ(eng::store().getInt("ModeNo"), 13);
}

TEST_F(MenusTest, AForwardButtonWithoutItsLoadingOverlayStillLoadsTheNextScene) {
  struct Case {
    const char* scene;
    const char* button;
    // A function rather than a direct change, because the behaviour it looks up exists only once
    // the loop has opened that scene.
    std::function<void()> unset;
    const char* line;
    const char* next;
  };
  const Case cases[] = {
      {"MainMenu", "PlayButton", [&] { engine().findBehaviour<MainMenuScript>()->loading = nullptr; },
       "MainMenuScript.PlayClicked: loading is not set", "CharcterSelection"},
      {"ModeSelection", "NextButton", [&] { engine().findBehaviour<ModeSelectinScript>()->Loading = nullptr; },
       "ModeSelectinScript.NextClicked: Loading is not set", "Level1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    open(c.scene);
    c.unset();
    ASSERT_TRUE(press(c.button));
    EXPECT_TRUE(eng::log::contains(c.line));
    // The same 4 seconds as with the overlay: a missing overlay costs an error line, but neither
    // the delay nor the scene change.
    seconds(4);
    EXPECT_EQ(engine().sceneName(), c.next);
  }
}

TEST_F(MenusTest, AStartPointButtonStoresItsNumberAndCarriesTheGlow) {
  open("ModeSelection");
  eng::Object& button = *engine().find("StartPointButton4");
  // An unusual scale, so that the equal scale checked at the end shows it was copied from the
  // button.
  button.localScale = {1.2f, 1.2f, 1};
  ASSERT_TRUE(press("StartPointButton4"));
  EXPECT_EQ(eng::store().getInt("ModeNo"), 4);
  eng::Object& glow = *engine().find("GlowImage");
  EXPECT_EQ(glow.parent(), &button);
  EXPECT_TRUE(eng::nearlyEqual(glow.position(), button.position()));
  EXPECT_EQ(glow.localScale, button.localScale);
}

TEST_F(MenusTest, BackFromTheStartPointsLoadsInTheSameFrameAndComingBackResetsTheChoice) {
  open("ModeSelection");
  ASSERT_TRUE(press("StartPointButton4"));
  ASSERT_TRUE(press("BackButton"));
  // One frame is enough here: going back has no overlay and no 4-second wait, unlike the forward
  // buttons.
  frames(1);
  EXPECT_EQ(engine().sceneName(), "CharcterSelection");
  open("ModeSelection");
  EXPECT_EQ(eng::store().getInt("ModeNo"), 13);
}

TEST_F(MenusTest, SelectingAStartPointWithNothingSelectedStoresItAndLogsTheMissingButton) {
  open("ModeSelection");
  // The glow goes to whichever button the interface has selected. SelectMode is called directly,
  // as a real press would bring a button into play, and the number has to be stored even with
  // nothing to mark.
  eng::ui().selected = {};
  engine().findBehaviour<ModeSelectinScript>()->SelectMode(9);
  EXPECT_EQ(eng::store().getInt("ModeNo"), 9);
  EXPECT_TRUE(eng::log::contains("ModeSelectinScript: no start-point button is selected to mark"));
}

}  // namespace
