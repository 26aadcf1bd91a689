#pragma once
// The target set of a fish-shaped tube: when enabled it arms the display figure's rig of the
// chosen character's family with its own points.
#include "engine/behaviour.h"
#include "engine/inspect.h"

class IKPointForFish : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> leftHand;
  eng::Handle<eng::Object> rightHand;
  eng::Handle<eng::Object> LeftFoot;
  eng::Handle<eng::Object> RightFoot;

  void whenEnabled() override;

  void inspect(eng::Inspector& in) const override {
    in.field("leftHand", leftHand);
    in.field("rightHand", rightHand);
    in.field("LeftFoot", LeftFoot);
    in.field("RightFoot", RightFoot);
  }
};
