#pragma once
// Each time its object is enabled, turns it by a number of full turns about one axis with a
// tween; enabling it again while one runs starts a second beside it.
#include <string>

#include "engine/behaviour.h"
#include "engine/tween.h"

class RotateSample : public eng::Behaviour {
 public:
  std::string rotationAngle = "y";  // the axis key: "x", "y" or "z"
  float TotalRotation = 1;          // full turns
  float time = 1;                   // seconds
  eng::Ease easeType = eng::Ease::Linear;
  eng::Loop loopType = eng::Loop::None;

  void whenEnabled() override;
  void inspect(eng::Inspector& in) const override;
};
