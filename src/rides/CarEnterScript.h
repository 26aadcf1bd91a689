#pragma once
// Getting into and out of a free-drive car: its zone shows the car button, and the button
// toggles between driving and walking.
#include "engine/behaviour.h"

class CarEnterScript : public eng::Behaviour {
 public:
  using Obj = eng::Handle<eng::Object>;

  CarEnterScript();

  Obj CarEnterButton;        // calls EnterInCar
  Obj PlayerPositionTrans;   // where the walking character stands after getting out
  Obj fakecharacterPositin;  // the driver's seat of the display figure
  Obj Player;

  void EnterInCar();
  bool driving() const { return CarEnterExitState; }

  void zoneEntered(eng::Object& other) override;
  void zoneLeft(eng::Object& other) override;

  void inspect(eng::Inspector& in) const override;

 private:
  bool CarEnterExitState = false;
};
