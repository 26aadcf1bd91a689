/*
 * Poses the figure from this object's own four points, and also passes rot to the shared pose
 * function to fix the head.
 */
#include "characters/IKScriptSelection.h"
#include "engine/inspect.h"

#include "characters/ik_pose.h"

void IKScriptSelection::ikPass() {
  ik::pose(animator, ikActive, {leftPoint, rightPoint, LeftFootPoint, RightFootPoint}, &rot);
}

void IKScriptSelection::inspect(eng::Inspector& in) const {
  in.field("ikActive", ikActive);
  in.field("leftPoint", leftPoint);
  in.field("rightPoint", rightPoint);
  in.field("LeftFootPoint", LeftFootPoint);
  in.field("RightFootPoint", RightFootPoint);
}
