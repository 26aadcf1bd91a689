#pragma once
// The start-point screen: the chosen start point goes to "ModeNo" for the park, with a glow
// frame on the button last chosen. Opening the screen always starts over at start point 13.
#include "engine/behaviour.h"
#include "engine/ui.h"

class ModeSelectinScript : public eng::Behaviour {
 public:
  ModeSelectinScript();

  eng::Handle<eng::Image> glowImg;
  eng::Handle<eng::Object> Loading;

  void whenStarted() override;
  void SelectMode(int modeNo);
  void BackClicked();
  void NextClicked();
  void LoadNextLevel();
  void inspect(eng::Inspector& in) const override;
};
