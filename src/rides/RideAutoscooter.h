#pragma once
// Bumper-car ride: the cars' common pivot turns steadily.
#include "engine/behaviour.h"

class RideAutoscooter : public eng::Behaviour {
 public:
  void whenCreated() override;
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  eng::Handle<eng::Object> wagen;
  float wagen_rot = 0;
  bool ready_ = false;  // every piece was found
};
