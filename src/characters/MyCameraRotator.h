#pragma once
// Orbit camera: turns about its target with the pointer within yaw and pitch limits, zooms
// with the scroll wheel, and is pulled in front of whatever stands between it and the target.
#include "engine/behaviour.h"

class MyCameraRotator : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> target;
  float distance = 5;
  float xSpeed = 120;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float xMinLimit = -20;
  float xMaxLimit = 80;
  float distanceMin = 0.5f;
  float distanceMax = 15;

  // Brings an angle below −360 or above 360 back by one turn, then clamps it.
  static float ClampAngle(float angle, float min, float max);

  void whenStarted() override;
  void afterFrame() override;
  void inspect(eng::Inspector& in) const override;

 protected:
  float x = 0;  // yaw, degrees
  float y = 0;  // pitch, degrees
};
