#pragma once
// The IK rig of the figures on the selection screens: points of its own, and the head held at
// a fixed angle.
#include "engine/animation.h"
#include "engine/behaviour.h"

class IKScriptSelection : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> leftPoint;
  eng::Handle<eng::Object> rightPoint;
  eng::Handle<eng::Object> LeftFootPoint;
  eng::Handle<eng::Object> RightFootPoint;
  eng::Handle<eng::Animator> animator;
  bool ikActive = true;
  eng::Quat rot;  // local rotation of the head bone

  void ikPass() override;
  void inspect(eng::Inspector& in) const override;
};
