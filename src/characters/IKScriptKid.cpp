/*
 * Defines this family's own class-wide points, separate from the other families', and poses the
 * animator with them on each IK pass.
 */
#include "characters/IKScriptKid.h"

#include "characters/ik_pose.h"

eng::Handle<eng::Object> IKScriptKid::leftPoint;
eng::Handle<eng::Object> IKScriptKid::rightPoint;
eng::Handle<eng::Object> IKScriptKid::LeftFootPoint;
eng::Handle<eng::Object> IKScriptKid::RightFootPoint;

void IKScriptKid::ikPass() { ik::pose(animator, ikActive, {leftPoint, rightPoint, LeftFootPoint, RightFootPoint}); }
