#pragma once
// Slides its body along the world z axis with the horizontal input axis, 5 units per second
// at full deflection.
#include "engine/behaviour.h"

namespace eng {
class Body;
}

class PlayerController : public eng::Behaviour {
 public:
  void whenStarted() override;
  void physicsStep() override;

 private:
  eng::Handle<eng::Body> rb;
};
