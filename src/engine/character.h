#pragma once
// The third-person character controller of the walking character: movement under the
// on-screen controls, its input reader, head-look, a swimming mode, and the camera rig that
// keeps the walking view with the character.
#include <string>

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
  // The object's input reader, found again only once it is gone (or belongs to another object,
  // as in a copy): the first one found stays the first, as components only come after it.
  Handle<Component> input_;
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

// Follows the walking character: after every frame's updates the rig stands where the
// character stands and turns towards its heading, damped (the view, a child of the rig, rides
// along behind it). Its target is the active object tagged `targetTag` unless one is set.
class CameraRig : public Behaviour {
 public:
  Handle<Object> target;
  std::string targetTag = "Player";
  float turnDamping = 3;  // fraction of the way to the heading per second (1 per frame at most)
  void afterFrame() override;
  void inspect(Inspector& in) const override;
};

}  // namespace eng
