#pragma once
// The IK hook shared by every rig: pins the four limb goals of an animator to target points.
// Weights are only ever 0 or 1; an unset point (or one whose object is gone) leaves its goal
// to the animation.
#include "engine/animation.h"
#include "engine/math.h"

namespace ik {

// The bone whose local rotation a rig with a fixed head angle sets.
inline constexpr eng::Bone kHeadBone = eng::Bone::Head;

struct LimbPoints {
  const eng::Handle<eng::Object>& left;
  const eng::Handle<eng::Object>& right;
  const eng::Handle<eng::Object>& leftFoot;
  const eng::Handle<eng::Object>& rightFoot;
};

// Runs one rig's hook; `headRotation`, when given, is the head bone's local rotation.
void pose(const eng::Handle<eng::Animator>& animator, bool ikActive, const LimbPoints& points,
          const eng::Quat* headRotation = nullptr);

}  // namespace ik
