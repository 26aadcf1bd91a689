// The main menu ("MainMenu", build index 1).
// Buttons: "PlayButton", "LikeButton", "MoreAppsButton", "ExitGameButton", "SettingsButton"
//   (opens the settings panel of settings_panel.cpp), "WatchVideoButton" (the ad kit's rewarded
//   video); the cross-promotion panel of promo_panel.cpp shows when the menu opens; in the exit
//   dialog
//   "ExitDialouge": "ConfirmExitButton", "CancelExitButton"; in "RateDialouge": "CloseRateButton".
// Labels: "CoinText", "TitleText", "ExitQuestionText", "RateText", "LoadingText"; every button
//   also shows its caption as a label of the same name.
// Other objects: "MAINMEUSOUND" (the menu music), "MainMenu" (MainMenuScript), "Loading"; the ad
//   kit: "AdsIds" (AdsIds_Kestrix), "AdMob_Qor" and "Lovin_Kestrix" (made on the first visit,
//   then kept), "CheckInternetConnectivity", "ShowAds" (ShowAds_Kestrix) with its panels
//   "VideoAdPanel" and "RewardedAdPanel", and "AdsCaller" (the main-menu interstitial caller).
#include <memory>

#include "ads/ShowAds_Kestrix.h"
#include "content/ad_kit.h"
#include "content/ambience.h"
#include "content/builders.h"
#include "content/coin_feedback.h"
#include "menus/MainMenuScript.h"

namespace content {

void buildMainMenuScene(eng::Engine& e) {
  addAdConfiguration(e);
  addConnectivityProbe(e);

  // The menu's own start plays it; the screens after it take it on from there.
  addMenuMusic(e, "MAINMEUSOUND", false);

  eng::Object& canvas = uiCanvas(e);
  uiImage(e, "Background", canvas, 0, 0, 1280, 720).color = {0.2f, 0.7f, 0.95f, 1};
  eng::Object& title = uiLabel(e, "TitleText", canvas, 0, 230, 640, 120, "Water Park & Fun Fair").object();
  pin(title, eng::UiAnchor::top());
  inPortrait(title, eng::UiAnchor::top(), 0, -220);
  pin(uiCoinIcon(e, "CoinIcon", canvas, -580, 310, 56, 56).object(), eng::UiAnchor::topLeft());
  eng::Label& coins = uiLabel(e, "CoinText", canvas, -480, 310, 160, 56, "0");
  pin(coins.object(), eng::UiAnchor::topLeft());
  coins.object().add<CoinCounter>();

  // Play in the middle, the small buttons along the bottom, the free video on the left and the
  // promotion card on the right, clear of each other; taller than wide, all in one column.
  eng::Button& play = uiButton(e, "PlayButton", canvas, 0, 20, 320, 120, "Play");
  inPortrait(play.object(), eng::UiAnchor::centre(), 0, 180);
  eng::Button& like = uiButton(e, "LikeButton", canvas, -260, -220, 180, 90, "Rate us");
  eng::Button& more = uiButton(e, "MoreAppsButton", canvas, 0, -220, 180, 90, "More games");
  eng::Button& exit = uiButton(e, "ExitGameButton", canvas, 260, -220, 180, 90, "Exit");
  for (eng::Button* b : {&like, &more, &exit}) pin(b->object(), eng::UiAnchor::bottom());
  eng::Button& video = uiButton(e, "WatchVideoButton", canvas, -480, 20, 220, 90, "Free video");
  pin(video.object(), eng::UiAnchor::left());
  inPortrait(video.object(), eng::UiAnchor::centre(), 0, 40);

  promoPanel(e, canvas);

  eng::Object& settings = settingsPanel(e, canvas);
  eng::Button& settingsButton = uiButton(e, "SettingsButton", canvas, 560, 310, 120, 70, "Settings");
  pin(settingsButton.object(), eng::UiAnchor::topRight());
  settingsButton.onPressCode.push_back([panel = settings.handle()] {
    if (eng::Object* p = panel.get()) p->setActive(true);
  });

  eng::Object& exitDialog = asScreen(uiPanel(e, "ExitDialouge", canvas, 0, 0, 640, 360));
  uiLabel(e, "ExitQuestionText", exitDialog, 0, 70, 560, 80, "Leave the park already?");
  eng::Button& confirm = uiButton(e, "ConfirmExitButton", exitDialog, -130, -90, 200, 70, "Yes");
  uiCloseButton(e, "CancelExitButton", exitDialog, 130, -90, "No");
  exitDialog.setActive(false);

  eng::Object& rateDialog = asScreen(uiPanel(e, "RateDialouge", canvas, 0, 0, 640, 360));
  uiLabel(e, "RateText", rateDialog, 0, 70, 560, 80, "Enjoying the park? Give us five stars!");
  uiCloseButton(e, "CloseRateButton", rateDialog, 0, -90, "Later");
  rateDialog.setActive(false);

  eng::Object& loading = uiLoadingOverlay(e, canvas);

  auto& menu = e.create("MainMenu").add<MainMenuScript>();
  menu.ExitDialouge = exitDialog.handle();
  menu.RateDialouge = rateDialog.handle();
  menu.loading = loading.handle();
  menu.cashText = &coins;

  play.bind(menu, "PlayClicked");
  like.bind(menu, "LikeClicked");
  more.bind(menu, "MoreAppsClicked");
  exit.bind(menu, "ShowExitdialouge");
  confirm.bind(menu, "ConfirmExit");

  video.bind(addAdButtons(e, canvas), "ShowRewardedAd");
  addAdCaller(e, "AdsCaller", nullptr, AdsCallerKestrix::MainMenu);
}

}  // namespace content
