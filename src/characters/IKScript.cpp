/*
 * Holds the four points shared by the whole class and poses the animator with their current values
 * on each IK pass.
 */
#include "characters/IKScript.h"

#include "characters/ik_pose.h"

eng::Handle<eng::Object> IKScript::leftPoint;
eng::Handle<eng::Object> IKScript::rightPoint;
eng::Handle<eng::Object> IKScript::LeftFootPoint;
eng::Handle<eng::Object> IKScript::RightFootPoint;

void IKScript::ikPass() { ik::pose(animator, ikActive, {leftPoint, rightPoint, LeftFootPoint, RightFootPoint}); }
