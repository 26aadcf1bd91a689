#pragma once
// Turns its object endlessly about its local x axis, `rotation` degrees every `duration`
// seconds, through a looping tween started once.
#include <cstdint>

#include "engine/behaviour.h"

class RotationHelper : public eng::Behaviour {
 public:
  float duration = 1;
  int32_t rotation = 360;

  void whenStarted() override;
  void inspect(eng::Inspector& in) const override;
};
