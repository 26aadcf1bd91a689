#pragma once
// The main menu: menu music, the coin count, play, the store pages and leaving the game.
#include "engine/behaviour.h"
#include "engine/ui.h"

class MainMenuScript : public eng::Behaviour {
 public:
  MainMenuScript();

  eng::Handle<eng::Object> ExitDialouge;
  eng::Handle<eng::Object> RateDialouge;
  eng::Handle<eng::Object> loading;
  eng::Handle<eng::Label> cashText;

  static eng::Handle<MainMenuScript> instance;

  void whenStarted() override;
  void PlayClicked();
  void LoadNextLevel();
  void LikeClicked();
  void MoreAppsClicked();
  void ShowExitdialouge();
  void ConfirmExit();
  void AddCashOnRewardedVideo();
  void inspect(eng::Inspector& in) const override;
};
