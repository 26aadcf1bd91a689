#pragma once
// The buttons of the ad kit's test play screen: they switch its pause, game-over and success
// panels (each panel's ad caller asks for an interstitial when it shows).
#include "engine/behaviour.h"

class GamePlayTest_Kestrix : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> pasuePannel;
  eng::Handle<eng::Object> gameOverPannel;
  eng::Handle<eng::Object> gameSuccessPannel;
  eng::Handle<eng::Object> gameOn;
  eng::Handle<eng::Object> lodingPannel;

  GamePlayTest_Kestrix();
  void btnPause();
  void btnGameOver();
  void btnGameSuccess();
  void btnBack();
  void btnBackMainMenu();
};
