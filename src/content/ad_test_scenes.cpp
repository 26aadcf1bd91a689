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
  pin(image.object(), eng::UiAnchor::bottom());
  image.color = {0.9f, 0.9f, 0.9f, 1};
  e.create("BannerResize").add<BannerResizeScript>().BannerImg = &image;
  auto& banner = e.create("Banner").add<bannerScript>();
  banner.bannerImage = image.object().handle();
  eng::Button& hide = uiButton(e, "HideBannerButton", canvas, 560, -335, 140, 50, "Hide banner");
  pin(hide.object(), eng::UiAnchor::bottomRight());
  hide.bind(banner, "HideBannerImage");
}

void adsLoadCover(eng::Engine& e, eng::Object& canvas) {
  eng::Object& cover = asScreen(uiPanel(e, "AdsLoadPannel", canvas, 0, 0, 1280, 720));
  uiLabel(e, "AdsLoadText", cover, 0, 0, 500, 80, "Loading ads...");
  cover.add<DestroyAdsLoadPannel>();
}

void kitButtons(eng::Engine& e, eng::Object& panel, ShowAds_Kestrix& kit) {
  static const char* const ops[] = {
      "ChartBoostMMEnd",        "ChartBoostGLEnd",    "ChartBoostStatic",      "ChartBoost",   "AdMobBanner",
      "AdMobInterstitial",      "HideAdMobBanner",    "DestroyAdMobBanner",    "ShowAppLovin", "ShowAppLovinRewarded",
      "ShowAppLovinBanner",     "HideAppLovinBanner", "DestroyAppLovinBanner", "ShowVungle",   "ShowVideoAds",
      "ShowVideoAdsRewardedAd", "ShowRewardedAd"};
  // Three columns, or two on a screen taller than wide.
  int i = 0;
  for (const char* op : ops) {
    const float x = -300.0f + 300.0f * static_cast<float>(i % 3);
    const float y = 200.0f - 70.0f * static_cast<float>(i / 3);
    eng::Button& b = uiButton(e, std::string(op) + "Button", panel, x, y, 280, 60, op);
    inPortrait(b.object(), eng::UiAnchor::centre(), i % 2 == 0 ? -150.0f : 150.0f,
               280.0f - 70.0f * static_cast<float>(i / 2));
    b.bind(kit, op);
    ++i;
  }
}

}  // namespace

void buildAdsTestScene(eng::Engine& e) {
  addAdConfiguration(e);
  addConnectivityProbe(e);
  eng::Object& canvas = uiCanvas(e);
  pin(uiLabel(e, "TitleText", canvas, 0, 320, 800, 60, "Ad kit test").object(), eng::UiAnchor::top());
  auto& test = e.create("AdsTest").add<AdsTest_Kestrix>();
  ShowAds_Kestrix& kit = addAdButtons(e, canvas);

  eng::Object& menu = uiPanel(e, "MainMenuPannel", canvas, 0, 0, 700, 560);
  addAdCaller(e, "AdsCaller", &menu, AdsCallerKestrix::MainMenu);
  kitButtons(e, menu, kit);
  eng::Object& selection = uiPanel(e, "selectionPannel", canvas, 0, 0, 700, 560);
  uiLabel(e, "SelectionText", selection, 0, 100, 600, 80, "Selection");
  addAdCaller(e, "AdsCaller", &selection, AdsCallerKestrix::Selection);
  selection.setActive(false);
  test.MainMenuPannel = menu.handle();
  test.selectionPannel = selection.handle();

  const struct {
    const char* name;
    float x;
    const char* caption;
    const char* op;
  } bottom[] = {{"MainMenuButton", -240, "Main menu", "BtnMainMenu"},
                {"SelectionButton", 0, "Selection", "BtnSelection"},
                {"GamePlayButton", 240, "Play", "BtnGamePlay"}};
  for (const auto& b : bottom) {
    eng::Button& button = uiButton(e, b.name, canvas, b.x, -260, 220, 70, b.caption);
    pin(button.object(), eng::UiAnchor::bottom());
    button.bind(test, b.op);
  }
  bannerPlaceholder(e, canvas);
  adsLoadCover(e, canvas);
}

void buildGamePlayTestScene(eng::Engine& e) {
  addConnectivityProbe(e);
  eng::Object& canvas = uiCanvas(e);
  auto& play = e.create("GamePlayTest").add<GamePlayTest_Kestrix>();

  // A row of three, or a column on a screen taller than wide.
  eng::Object& on = uiPanel(e, "gameOn", canvas, 0, 0, 700, 560);
  const struct {
    const char* name;
    const char* caption;
    const char* op;
  } buttons[] = {{"PauseButton", "Pause", "btnPause"},
                 {"GameOverButton", "Game over", "btnGameOver"},
                 {"GameSuccessButton", "Success", "btnGameSuccess"}};
  for (int i = 0; i < 3; ++i) {
    eng::Button& b =
        uiButton(e, buttons[i].name, on, -300.0f + 300.0f * static_cast<float>(i), 0, 240, 80, buttons[i].caption);
    inPortrait(b.object(), eng::UiAnchor::centre(), 0, 120.0f - 120.0f * static_cast<float>(i));
    b.bind(play, buttons[i].op);
  }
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
    eng::Object& panel = asScreen(uiPanel(e, p.name, canvas, 0, 0, 640, 400));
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
