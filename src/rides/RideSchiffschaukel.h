#pragma once
// Swing boat: the arm swings like a pendulum, and hangs straight while the ride is disabled.
#include "engine/behaviour.h"

class RideSchiffschaukel : public eng::Behaviour {
 public:
  void whenCreated() override;
  void everyFrame() override;
  void whenDisabled() override;
  void inspect(eng::Inspector& in) const override;

 private:
  eng::Handle<eng::Object> gondelarm;
  float gondelarm_sin = 0;
  float swing_ = 0;  // the angle written last frame, for inspection
  bool ready_ = false;
};
