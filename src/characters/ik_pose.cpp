/*
 * Applies limb goals in one of two ways: inactive, it zeroes the hand and look-at weights and
 * stops; active, it sets the head rotation if one is given and pins each limb whose point
 * resolves.
 */
#include "characters/ik_pose.h"

namespace ik {

namespace {
void pin(eng::Animator& a, eng::Limb limb, const eng::Handle<eng::Object>& point) {
  const eng::Object* p = point.get();
  if (!p) return;
  a.setIkPositionWeight(limb, 1);
  a.setIkRotationWeight(limb, 1);
  a.setIkPosition(limb, p->position());
  a.setIkRotation(limb, p->rotation());
}
}  // namespace

void pose(const eng::Handle<eng::Animator>& animator, bool ikActive, const LimbPoints& points,
          const eng::Quat* headRotation) {
  eng::Animator* a = animator.get();
  if (!a) return;
  // Foot weights are not written on this path, and neither the points nor the head rotation are
  // used.
  if (!ikActive) {
    a->setIkPositionWeight(eng::Limb::RightHand, 0);
    a->setIkRotationWeight(eng::Limb::RightHand, 0);
    a->setIkPositionWeight(eng::Limb::LeftHand, 0);
    a->setIkRotationWeight(eng::Limb::LeftHand, 0);
    a->setLookAtWeight(0);
    return;
  }
  if (headRotation) a->setBoneLocalRotation(kHeadBone, *headRotation);
  pin(*a, eng::Limb::RightHand, points.right);
  pin(*a, eng::Limb::LeftHand, points.left);
  pin(*a, eng::Limb::LeftFoot, points.leftFoot);
  pin(*a, eng::Limb::RightFoot, points.rightFoot);
}

}  // namespace ik
