#pragma once
// The third-person character controller of the walking character: movement under the
// on-screen controls, its input reader, head-look, and a swimming mode.
#include "engine/behaviour.h"

namespace eng {

class CharacterController : public Behaviour {
 public:
  float walkSpeed = 1.5f;  // metres per second at full stick
  float turnSpeed = 120;   // degrees per second at full stick
  bool swimming() const { return swimming_; }
  void enterWater();
  void leaveWater();
  // Movement from the input reader's axes, while enabled.
  void everyFrame() override;
  int waterEntries = 0;
  int waterExits = 0;

  void inspect(Inspector& in) const override;

 private:
  bool swimming_ = false;
};

// Reads the on-screen stick ("Horizontal", "Vertical" virtual axes) for the controller.
class CharacterInput : public Component {
 public:
  float turn() const;
  float forward() const;
};

// Turns the head towards what it looks at, from a head point of the current skin.
class HeadLook : public Component {
 public:
  Handle<Object> lookFrom;
};

}  // namespace eng
