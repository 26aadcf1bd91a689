#pragma once
// Publishes two clamped look angles from the pointer; the object itself is not turned.
#include "engine/behaviour.h"

class MouseLook : public eng::Behaviour {
 public:
  bool freeCam = false;  // while false the angles are held at 0
  float sensitivityX = 1;
  float sensitivityY = 1;
  float minimumX = -30;
  float maximumX = 30;
  float minimumY = -30;
  float maximumY = 30;
  float rotationX = 0;
  float rotationY = 0;

  void physicsStep() override;
  void inspect(eng::Inspector& in) const override;
};
