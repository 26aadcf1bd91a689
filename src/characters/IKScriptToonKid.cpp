/*
 * Keeps one set of points for all rigs of this class, so changing them affects each such rig on
 * its next IK pass.
 */
#include "characters/IKScriptToonKid.h"

#include "characters/ik_pose.h"

eng::Handle<eng::Object> IKScriptToonKid::leftPoint;
eng::Handle<eng::Object> IKScriptToonKid::rightPoint;
eng::Handle<eng::Object> IKScriptToonKid::LeftFootPoint;
eng::Handle<eng::Object> IKScriptToonKid::RightFootPoint;

void IKScriptToonKid::ikPass() { ik::pose(animator, ikActive, {leftPoint, rightPoint, LeftFootPoint, RightFootPoint}); }
