#pragma once
// The IK rig of the kid (index 0) family. Its target points are class-wide: the boarding code
// fills them for the family, so every enabled rig of this class follows the same points.
#include "engine/animation.h"
#include "engine/behaviour.h"

class IKScriptKid : public eng::Behaviour {
 public:
  static eng::Handle<eng::Object> leftPoint;
  static eng::Handle<eng::Object> rightPoint;
  static eng::Handle<eng::Object> LeftFootPoint;
  static eng::Handle<eng::Object> RightFootPoint;

  eng::Handle<eng::Animator> animator;
  bool ikActive = true;  // false releases the hands to the animation

  void ikPass() override;
};
