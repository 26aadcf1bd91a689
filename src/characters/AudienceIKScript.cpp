/*
 * Poses the animator on each IK pass from four points held by this object, so two figures can
 * reach for different places.
 */
#include "characters/AudienceIKScript.h"
#include "engine/inspect.h"

#include "characters/ik_pose.h"

void AudienceIKScript::ikPass() {
  ik::pose(animator, ikActive, {leftPoint, rightPoint, LeftFootPoint, RightFootPoint});
}

void AudienceIKScript::inspect(eng::Inspector& in) const {
  in.field("ikActive", ikActive);
  in.field("leftPoint", leftPoint);
  in.field("rightPoint", rightPoint);
  in.field("LeftFootPoint", LeftFootPoint);
  in.field("RightFootPoint", RightFootPoint);
}
