#pragma once
// Carousel: its turntable turns steadily. The turntable is set in the scene.
#include "engine/behaviour.h"

class RideDampfkarussell : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> teller;

  void whenCreated() override;
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  float teller_rot = 0;
  bool ready_ = false;
};
