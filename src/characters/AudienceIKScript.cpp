#include "characters/AudienceIKScript.h"

#include "characters/ik_pose.h"

void AudienceIKScript::ikPass() { ik::pose(animator, ikActive, {leftPoint, rightPoint, LeftFootPoint, RightFootPoint}); }
