#pragma once
// Frisbee: a pendulum arm with a turning disc at its end. Both pieces are set in the scene.
#include "engine/behaviour.h"

class RideFrisbee : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> arm;
  eng::Handle<eng::Object> gondel;

  void whenCreated() override;
  void whenStarted() override;
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  float arm_sin = 0;
  float arm_rot = 0;
  float gondel_rot = 0;
  bool ready_ = false;
};
