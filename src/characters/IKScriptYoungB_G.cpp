/*
 * Poses the animator from points shared across this class, which are read afresh on each IK pass
 * and not stored per figure.
 */
#include "characters/IKScriptYoungB_G.h"

#include "characters/ik_pose.h"

eng::Handle<eng::Object> IKScriptYoungB_G::leftPoint;
eng::Handle<eng::Object> IKScriptYoungB_G::rightPoint;
eng::Handle<eng::Object> IKScriptYoungB_G::LeftFootPoint;
eng::Handle<eng::Object> IKScriptYoungB_G::RightFootPoint;

void IKScriptYoungB_G::ikPass() { ik::pose(animator, ikActive, {leftPoint, rightPoint, LeftFootPoint, RightFootPoint}); }
