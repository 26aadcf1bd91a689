#pragma once
// What the four family rigs share. Each family is its own class, because the boarding code
// fills the target points per family: the points are class-wide, one set per rig class, and
// every enabled rig of that class follows them.
#include "characters/ik_pose.h"
#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/inspect.h"

template <class Family>
class FamilyRig : public eng::Behaviour {
 public:
  static inline eng::Handle<eng::Object> leftPoint;
  static inline eng::Handle<eng::Object> rightPoint;
  static inline eng::Handle<eng::Object> LeftFootPoint;
  static inline eng::Handle<eng::Object> RightFootPoint;

  eng::Handle<eng::Animator> animator;
  bool ikActive = true;  // false releases the hands to the animation

  void ikPass() override { ik::pose(animator, ikActive, {leftPoint, rightPoint, LeftFootPoint, RightFootPoint}); }

  void inspect(eng::Inspector& in) const override {
    in.field("ikActive", ikActive);
    in.field("leftPoint", leftPoint);
    in.field("rightPoint", rightPoint);
    in.field("LeftFootPoint", LeftFootPoint);
    in.field("RightFootPoint", RightFootPoint);
  }
};
