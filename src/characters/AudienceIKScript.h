#pragma once
// An IK rig with points of its own (audience figures and the like).
#include "engine/animation.h"
#include "engine/behaviour.h"

class AudienceIKScript : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> leftPoint;
  eng::Handle<eng::Object> rightPoint;
  eng::Handle<eng::Object> LeftFootPoint;
  eng::Handle<eng::Object> RightFootPoint;
  eng::Handle<eng::Animator> animator;
  bool ikActive = true;

  void ikPass() override;
  void inspect(eng::Inspector& in) const override;
};
