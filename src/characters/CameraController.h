#pragma once
// Keeps a fixed offset from the display figure, bound once when the camera starts.
#include "engine/behaviour.h"

class CameraController : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> player;  // replaced at start by the park's display figure
  eng::Vec3 offset;
  eng::Vec3 angle;  // world Euler angles, degrees

  void whenStarted() override;
  void afterFrame() override;
  void inspect(eng::Inspector& in) const override;
};
