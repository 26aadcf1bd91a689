#pragma once
// The tube-selection spot at the top of a slide tower: shows the tube panel while the walking
// character stands on it and hands the tower's slide settings to the park manager.
#include "engine/behaviour.h"
#include "engine/path.h"

class TubeSelectorScript : public eng::Behaviour {
 public:
  using Obj = eng::Handle<eng::Object>;

  Obj tubeTransform;  // where the tube copy is made, and its local rotation
  eng::Handle<eng::Path> pathManager;
  int speed = 0;
  int F_force = 0;   // forward push at the slide end
  int Up_force = 0;  // push along the exit point's up direction
  int SlideNo = 0;   // 1 ... 3
  Obj FakeCamera;    // shown while the figure leaves the tube
  Obj ExitPoint;     // orients the end pushes

  void zoneEntered(eng::Object& other) override;
  void zoneLeft(eng::Object& other) override;
  void inspect(eng::Inspector& in) const override;
};
