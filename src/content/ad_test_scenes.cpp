// The ad kit's two test scenes, after the park in the build.
//
// "AdsTest": the test menu. Panels "MainMenuPannel" (shown first; its "AdsCaller" is a
//   main-menu interstitial caller) and "selectionPannel" (its "AdsCaller" a selection caller).
//   Buttons: "MainMenuButton", "SelectionButton", "GamePlayButton" (AdsTest_Kestrix); the kit's
//   "<Operation>Button" for each ShowAds_Kestrix operation (e.g. "ShowRewardedAdButton");
//   "HideBannerButton". Also "BannerImage" (the banner placeholder, sized by "BannerResize"),
//   "AdsLoadPannel" (the ad-loading cover, gone 0.3 s after the scene opens).
// "GamePlay": the test play screen. "gameOn" with "PauseButton", "GameOverButton",
//   "GameSuccessButton"; the panels "pasuePannel" (a pause caller), "gameOverPannel" and
//   "gameSuccessPannel" (game-end callers), each with "<panel>BackButton" and
//   "<panel>MainMenuButton"; "lodingPannel"; the banner placeholder as in "AdsTest".
#include <string>

#include "ads/AdsTest_Kestrix.h"
#include "ads/BannerResizeScript.h"
#include "ads/DestroyAdsLoadPannel.h"
#include "ads/GamePlayTest_Kestrix.h"
#include "ads/ShowAds_Kestrix.h"
#include "ads/bannerScript.h"
#include "content/ad_kit.h"
#include "content/builders.h"

namespace content {

namespace {

void bannerPlaceholder(eng::Engine& e, eng::Object& canvas) {
  eng::Image& image = uiImage(e, "BannerImage", canvas, 0, -335, 640, 50);
  image.color = {0.9f, 0.9f, 0.9f, 1};
  e.create("BannerResize").add<BannerResizeScript>().BannerImg = &image;
  auto& banner = e.create("Banner").add<bannerScript>();
  banner.bannerImage = image.object().handle();
  uiButton(e, "HideBannerButton", canvas, 560, -335, 140, 50, "Hide banner").bind(banner, "HideBannerImage");
}

void adsLoadCover(eng::Engine& e, eng::Object& canvas) {
  eng::Object& cover = uiPanel(e, "AdsLoadPannel", canvas, 0, 0, 1280, 720);
  uiLabel(e, "AdsLoadText", cover, 0, 0, 500, 80, "Loading ads...");
  cover.add<DestroyAdsLoadPannel>();
}

void kitButtons(eng::Engine& e, eng::Object& panel, ShowAds_Kestrix& kit) {
  static const char* const ops[] = {
      "ChartBoostMMEnd",        "ChartBoostGLEnd",    "ChartBoostStatic",      "ChartBoost",   "AdMobBanner",
      "AdMobInterstitial",      "HideAdMobBanner",    "DestroyAdMobBanner",    "ShowAppLovin", "ShowAppLovinRewarded",
      "ShowAppLovinBanner",     "HideAppLovinBanner", "DestroyAppLovinBanner", "ShowVungle",   "ShowVideoAds",
      "ShowVideoAdsRewardedAd", "ShowRewardedAd"};
  int i = 0;
  for (const char* op : ops) {
    float x = -450.0f + 300.0f * static_cast<float>(i % 4);
    float y = 200.0f - 70.0f * static_cast<float>(i / 4);
    uiButton(e, std::string(op) + "Button", panel, x, y, 280, 60, op).bind(kit, op);
    ++i;
  }
}

}  // namespace

void buildAdsTestScene(eng::Engine& e) {
  addAdConfiguration(e);
  addConnectivityProbe(e);
  eng::Object& canvas = uiCanvas(e);
  uiLabel(e, "TitleText", canvas, 0, 320, 800, 60, "Ad kit test");
  auto& test = e.create("AdsTest").add<AdsTest_Kestrix>();
  ShowAds_Kestrix& kit = addAdButtons(e, canvas);

  eng::Object& menu = uiPanel(e, "MainMenuPannel", canvas, 0, 0, 1280, 560);
  addAdCaller(e, "AdsCaller", &menu, AdsCallerKestrix::MainMenu);
  kitButtons(e, menu, kit);
  eng::Object& selection = uiPanel(e, "selectionPannel", canvas, 0, 0, 1280, 560);
  uiLabel(e, "SelectionText", selection, 0, 100, 600, 80, "Selection");
  addAdCaller(e, "AdsCaller", &selection, AdsCallerKestrix::Selection);
  selection.setActive(false);
  test.MainMenuPannel = menu.handle();
  test.selectionPannel = selection.handle();

  uiButton(e, "MainMenuButton", canvas, -400, -260, 240, 70, "Main menu").bind(test, "BtnMainMenu");
  uiButton(e, "SelectionButton", canvas, 0, -260, 240, 70, "Selection").bind(test, "BtnSelection");
  uiButton(e, "GamePlayButton", canvas, 400, -260, 240, 70, "Play").bind(test, "BtnGamePlay");
  bannerPlaceholder(e, canvas);
  adsLoadCover(e, canvas);
}

void buildGamePlayTestScene(eng::Engine& e) {
  addConnectivityProbe(e);
  eng::Object& canvas = uiCanvas(e);
  auto& play = e.create("GamePlayTest").add<GamePlayTest_Kestrix>();

  eng::Object& on = uiPanel(e, "gameOn", canvas, 0, 0, 1280, 560);
  uiButton(e, "PauseButton", on, -400, 0, 240, 80, "Pause").bind(play, "btnPause");
  uiButton(e, "GameOverButton", on, 0, 0, 240, 80, "Game over").bind(play, "btnGameOver");
  uiButton(e, "GameSuccessButton", on, 400, 0, 240, 80, "Success").bind(play, "btnGameSuccess");
  play.gameOn = on.handle();

  struct TestPanel {
    const char* name;
    AdsCallerKestrix::AdLocation location;
    eng::Handle<eng::Object> GamePlayTest_Kestrix::*field;
  };
  const TestPanel panels[] = {
      {"pasuePannel", AdsCallerKestrix::Pause, &GamePlayTest_Kestrix::pasuePannel},
      {"gameOverPannel", AdsCallerKestrix::GameEnd, &GamePlayTest_Kestrix::gameOverPannel},
      {"gameSuccessPannel", AdsCallerKestrix::GameEnd, &GamePlayTest_Kestrix::gameSuccessPannel}};
  for (const TestPanel& p : panels) {
    eng::Object& panel = uiPanel(e, p.name, canvas, 0, 0, 640, 400);
    addAdCaller(e, "AdsCaller", &panel, p.location);
    uiButton(e, std::string(p.name) + "BackButton", panel, -140, -120, 240, 70, "Back").bind(play, "btnBack");
    uiButton(e, std::string(p.name) + "MainMenuButton", panel, 140, -120, 240, 70, "Main menu")
        .bind(play, "btnBackMainMenu");
    panel.setActive(false);
    play.*(p.field) = panel.handle();
  }
  eng::Object& loading = uiLoadingOverlay(e, canvas);
  loading.name = "lodingPannel";
  play.lodingPannel = loading.handle();
  bannerPlaceholder(e, canvas);
}

}  // namespace content
