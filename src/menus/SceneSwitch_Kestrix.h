#pragma once
// The launch scene's switcher: after `time` whole seconds it moves on to the main menu
// (build index 1), and it asks for the exclusive full-screen display.
#include "engine/behaviour.h"

class SceneSwitch_Kestrix : public eng::Behaviour {
 public:
  SceneSwitch_Kestrix();

  int time = 0;  // seconds

  void whenStarted() override;
  void Switch();
  void inspect(eng::Inspector& in) const override;
};
