#pragma once
// The buttons of the ad kit's test menu: its main-menu and selection panels (each with an
// ad caller of that location), and the way to the test play screen.
#include "engine/behaviour.h"

class AdsTest_Kestrix : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> MainMenuPannel;
  eng::Handle<eng::Object> selectionPannel;

  AdsTest_Kestrix();
  void BtnMainMenu();
  void BtnSelection();
  void BtnGamePlay();
};
