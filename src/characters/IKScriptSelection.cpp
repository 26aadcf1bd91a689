#include "characters/IKScriptSelection.h"

#include "characters/ik_pose.h"

void IKScriptSelection::ikPass() {
  ik::pose(animator, ikActive, {leftPoint, rightPoint, LeftFootPoint, RightFootPoint}, &rot);
}
