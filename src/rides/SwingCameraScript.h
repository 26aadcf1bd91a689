#pragma once
// On a swing ride's camera object: mounts the park's shared swing camera on the ride's seat
// viewpoint whenever the camera object is switched on.
#include "engine/behaviour.h"

class SwingCameraScript : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> targetPosition;  // the viewpoint that moves with the seat
  eng::Handle<eng::Object> initialPosition;

  void whenEnabled() override;
  void inspect(eng::Inspector& in) const override;
};
