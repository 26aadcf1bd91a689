#pragma once
// Top spin: an arm axle that loops one way for 16 to 32 seconds, pauses for 2 to 5 and turns
// back, with the gondola bench hung level from it and rocking.
#include <cstdint>

#include "engine/behaviour.h"

class RideTopspin : public eng::Behaviour {
 public:
  void whenCreated() override;
  void whenStarted() override;
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  eng::Handle<eng::Object> arme;
  eng::Handle<eng::Object> gondel;
  float arm_rot = 0;  // not wrapped: after many runs it may be far from 0
  float gondel_sin = 0;
  int32_t arm_mode = 0;  // 1 running, 0 paused
  float arm_timer = 0;   // seconds
  // Flipped as each run begins: the first run therefore goes towards negative angles.
  bool arm_direction = true;
  bool ready_ = false;
};
