#pragma once
// Chase camera: trails its target from behind at a set distance and height. It keeps no state
// of its pose; damping comes from starting each frame at the camera's current pose. It
// remembers what it last followed only to take the view when it starts following something.
#include "engine/behaviour.h"

class SmoothFollow : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> target;
  float distance = 10;
  float height = 5;
  float heightDamping = 2;
  float rotationDamping = 3;
  // Pitch, in degrees, of the direction along which the camera trails the target.
  float heightRatio = 2;

  void whenEnabled() override;
  void afterFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  eng::Handle<eng::Object> followed_;
};
