/*
 * Builds a humanoid's rest offsets from its proportions and turns local bone rotations into
 * model-space positions and rotations. A pose is first given its local rotations, by rest,
 * blendPoses or a caller, and then placed. The limb and look adjustments come after that, because
 * they read the placed positions and rotations, choose new model rotations, convert them back to
 * local ones and place the affected bones again. That convert-then-place pair runs from the body
 * outwards, as each bone's result depends on its parent's placement.
 */
#include "engine/skeleton.h"

#include <algorithm>

namespace eng {

namespace {

struct BoneInfo {
  const char* name;
  int parent;
  const char* path;
};

// Indexed by boneIndex, so the rows must keep the order of Bone. Each parent number is smaller
// than its row's own, which placeFrom relies on to finish in one pass.
constexpr BoneInfo kBones[kBoneCount] = {
    {"Hips", -1, "Hips"},
    {"Spine", 0, "Hips/Spine"},
    {"Chest", 1, "Hips/Spine/Chest"},
    {"Neck", 2, "Hips/Spine/Chest/Neck"},
    {"Head", 3, "Hips/Spine/Chest/Neck/Head"},
    {"LeftUpperArm", 2, "Hips/Spine/Chest/LeftUpperArm"},
    {"LeftLowerArm", 5, "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm"},
    {"LeftHand", 6, "Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand"},
    {"RightUpperArm", 2, "Hips/Spine/Chest/RightUpperArm"},
    {"RightLowerArm", 8, "Hips/Spine/Chest/RightUpperArm/RightLowerArm"},
    {"RightHand", 9, "Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand"},
    {"LeftUpperLeg", 0, "Hips/LeftUpperLeg"},
    {"LeftLowerLeg", 11, "Hips/LeftUpperLeg/LeftLowerLeg"},
    {"LeftFoot", 12, "Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot"},
    {"RightUpperLeg", 0, "Hips/RightUpperLeg"},
    {"RightLowerLeg", 14, "Hips/RightUpperLeg/RightLowerLeg"},
    {"RightFoot", 15, "Hips/RightUpperLeg/RightLowerLeg/RightFoot"},
};

// The child whose joint ends a bone, for the bones that have a length.
std::optional<Bone> endOf(Bone b) {
  switch (b) {
    case Bone::Hips: return Bone::Spine;
    case Bone::Spine: return Bone::Chest;
    case Bone::Chest: return Bone::Neck;
    case Bone::Neck: return Bone::Head;
    case Bone::LeftUpperArm: return Bone::LeftLowerArm;
    case Bone::LeftLowerArm: return Bone::LeftHand;
    case Bone::RightUpperArm: return Bone::RightLowerArm;
    case Bone::RightLowerArm: return Bone::RightHand;
    case Bone::LeftUpperLeg: return Bone::LeftLowerLeg;
    case Bone::LeftLowerLeg: return Bone::LeftFoot;
    case Bone::RightUpperLeg: return Bone::RightLowerLeg;
    case Bone::RightLowerLeg: return Bone::RightFoot;
    // The head, hands and feet have no child joint, so Skeleton::length gives 0 for them.
    default: return std::nullopt;
  }
}

}  // namespace

const char* boneName(Bone b) { return kBones[boneIndex(b)].name; }

std::optional<Bone> boneParent(Bone b) {
  int p = kBones[boneIndex(b)].parent;
  if (p < 0) return std::nullopt;
  return boneAt(p);
}

std::string_view bonePath(Bone b) { return kBones[boneIndex(b)].path; }

std::optional<Bone> boneNamed(std::string_view name) {
  for (int i = 0; i < kBoneCount; ++i)
    if (name == kBones[i].name) return boneAt(i);
  return std::nullopt;
}

std::optional<Bone> boneAtPath(std::string_view path) {
  for (int i = 0; i < kBoneCount; ++i)
    if (path == kBones[i].path) return boneAt(i);
  return std::nullopt;
}

LimbBones limbBones(Limb l) {
  switch (l) {
    case Limb::LeftHand: return {Bone::LeftUpperArm, Bone::LeftLowerArm, Bone::LeftHand};
    case Limb::RightHand: return {Bone::RightUpperArm, Bone::RightLowerArm, Bone::RightHand};
    case Limb::LeftFoot: return {Bone::LeftUpperLeg, Bone::LeftLowerLeg, Bone::LeftFoot};
    case Limb::RightFoot: return {Bone::RightUpperLeg, Bone::RightLowerLeg, Bone::RightFoot};
  }
  // Reached only by a value outside the enum, which is treated as the left arm.
  return {Bone::LeftUpperArm, Bone::LeftLowerArm, Bone::LeftHand};
}

Skeleton Skeleton::build(const Proportions& p) {
  Skeleton s;
  s.measures = p;
  const float h = p.height;
  s.headSize = h * p.head;
  const float neck = s.headSize * 0.28f;
  const float hipY = h * p.legs;
  // What is left between hips and neck. With height 1.8 and the default fractions: 1.8 - 0.252 -
  // 0.071 - 0.864 = about 0.613.
  const float torso = h - s.headSize - neck - hipY;  // hip joint to the neck's base
  s.ankle = h * 0.04f;
  s.footLength = h * 0.14f;
  const float arm = h * p.arms;
  const float leg = hipY - s.ankle;

  auto at = [&](Bone b, Vec3 v) { s.offset[boneIndex(b)] = v; };
  at(Bone::Hips, {0, hipY, 0});
  // The three torso shares, 0.12, 0.38 and 0.5, add up to 1, so the neck joint lies exactly
  // `torso` above the hips and the top of the head comes out at `height`. Changing one share means
  // adjusting another.
  at(Bone::Spine, {0, torso * 0.12f, 0});
  at(Bone::Chest, {0, torso * 0.38f, 0});
  at(Bone::Neck, {0, torso * 0.5f, 0});
  at(Bone::Head, {0, neck, 0});
  const float shoulderY = torso * 0.5f - h * 0.025f;
  at(Bone::LeftUpperArm, {-h * p.shoulders, shoulderY, 0});
  at(Bone::RightUpperArm, {h * p.shoulders, shoulderY, 0});
  // The two arm bones take 46% and 41% of the arm's length; the other 13% is left for the hand
  // beyond its joint.
  for (Bone b : {Bone::LeftLowerArm, Bone::RightLowerArm}) at(b, {0, -arm * 0.46f, 0});
  for (Bone b : {Bone::LeftHand, Bone::RightHand}) at(b, {0, -arm * 0.41f, 0});
  at(Bone::LeftUpperLeg, {-h * p.hips, -h * 0.02f, 0});
  at(Bone::RightUpperLeg, {h * p.hips, -h * 0.02f, 0});
  // Thigh and shin are equal and share what remains below the lowered hip joint, so the foot joint
  // lands at `ankle`. At height 1.8: (0.792 - 0.036) / 2 = 0.378 each, and 0.864 - 0.036 - 0.756 =
  // 0.072.
  const float thigh = (leg - h * 0.02f) * 0.5f;
  for (Bone b : {Bone::LeftLowerLeg, Bone::RightLowerLeg}) at(b, {0, -thigh, 0});
  for (Bone b : {Bone::LeftFoot, Bone::RightFoot}) at(b, {0, -thigh, 0});
  return s;
}

float Skeleton::length(Bone b) const {
  auto end = endOf(b);
  return end ? offset[boneIndex(*end)].length() : 0.0f;
}

void Pose::rest() {
  local.fill(Quat::identity());
  hipsShift = {};
}

void Pose::place(const Skeleton& s) { placeFrom(s, Bone::Hips); }

// The parent of `first` must already be placed, since its position and rotation are read as they
// stand. Starting at LeftUpperArm (5), bones 6 and 7 follow through their parents' bits, while
// bone 8 hangs from 2, which is not in the walk, and is skipped.
void Pose::placeFrom(const Skeleton& s, Bone first) {
  const int from = boneIndex(first);
  uint32_t placed = 0;  // the bones of this walk: `first` and those whose parent is in it
  for (int i = from; i < kBoneCount; ++i) {
    const int p = kBones[i].parent;
    if (i != from && (p < 0 || !(placed >> p & 1u))) continue;
    placed |= 1u << i;
    if (p < 0) {
      position[i] = s.offset[i] + hipsShift;
      rotation[i] = local[i];
    } else {
      position[i] = position[p] + rotation[p] * s.offset[i];
      rotation[i] = rotation[p] * local[i];
    }
  }
}

// Solves rotation[p] * local = model for the local part, so the parent's model rotation must be up
// to date. Only `local` changes: call placeFrom afterwards to carry it into this bone and those
// below.
void Pose::setModelRotation(Bone b, const Quat& model) {
  const int i = boneIndex(b);
  const int p = kBones[i].parent;
  local[i] = p < 0 ? model : (rotation[p].inverse() * model).normalized();
}

// Leaves out's positions and rotations as they were, so place() must follow. Each bone is blended
// by itself, so `out` may be one of the two inputs.
void blendPoses(const Pose& a, const Pose& b, float t, Pose& out) {
  for (int i = 0; i < kBoneCount; ++i) out.local[i] = slerp(a.local[i], b.local[i], t);
  out.hipsShift = lerp(a.hipsShift, b.hipsShift, t);
}

namespace {

// The rotation that turns direction `from` onto direction `to` by the shortest way.
Quat rotationBetween(Vec3 from, Vec3 to) {
  const Vec3 f = from.normalized(), t = to.normalized();
  const float d = dot(f, t);
  if (d > 0.999999f) return Quat::identity();
  // For opposite directions the general formula below would give a quaternion close to zero, with
  // no axis to normalize.
  if (d < -0.999999f) {
    // Half a turn about any axis square to `from`.
    Vec3 axis = cross(f, Vec3::right());
    if (axis.length() < 1e-4f) axis = cross(f, Vec3::up());
    axis = axis.normalized();
    return {0, axis.x, axis.y, axis.z};
  }
  const Vec3 c = cross(f, t);
  // Normalizing (1 + cos, sin * axis) gives the half-angle form a quaternion needs: for a quarter
  // turn, (1, axis) becomes 0.707 and 0.707 * axis.
  return Quat{1 + d, c.x, c.y, c.z}.normalized();
}

}  // namespace

Quat slerp(const Quat& a, const Quat& b, float t) {
  float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  Quat e = b;
  // A quaternion and its negative are the same rotation; flipping one when the dot product is
  // negative takes the shorter arc.
  if (d < 0) {
    d = -d;
    e = {-b.w, -b.x, -b.y, -b.z};
  }
  // Nearly equal rotations make sin(angle) approach 0, which the weights below divide by, so they
  // are blended linearly and normalized instead.
  if (d > 0.9995f) {
    return Quat{lerpf(a.w, e.w, t), lerpf(a.x, e.x, t), lerpf(a.y, e.y, t), lerpf(a.z, e.z, t)}.normalized();
  }
  const float angle = std::acos(d);
  const float s = std::sin(angle);
  const float wa = std::sin((1 - t) * angle) / s, wb = std::sin(t * angle) / s;
  return {a.w * wa + e.w * wb, a.x * wa + e.x * wb, a.y * wa + e.y * wb, a.z * wa + e.z * wb};
}

void reachWithLimb(const Skeleton& s, Pose& pose, Limb limb, Vec3 target, Vec3 pole, float weight) {
  weight = clamp01(weight);
  if (weight <= 0) return;
  const LimbBones b = limbBones(limb);
  const int iu = boneIndex(b.upper), il = boneIndex(b.lower), ie = boneIndex(b.end);
  // Kept before anything turns, because placing the upper and lower bones also carries the end
  // bone round.
  const Quat endRotation = pose.rotation[ie];
  const Vec3 a = pose.position[iu];
  // The weight moves the goal, not the angles: at 0.5 the limb reaches for the point halfway
  // between its present end and the target.
  const Vec3 goal = lerp(pose.position[ie], target, weight);
  const float l1 = s.length(b.upper), l2 = s.length(b.lower);
  Vec3 toGoal = goal - a;
  float d = toGoal.length();
  if (d < 1e-5f || l1 < 1e-5f || l2 < 1e-5f) return;
  const Vec3 u = toGoal / d;
  // A limb can neither stretch beyond its length nor fold through itself.
  d = clampf(d, std::fabs(l1 - l2) + 1e-4f, (l1 + l2) * 0.9999f);
  // Law of cosines for the angle at the body joint. Lengths 0.4 and 0.3 with the goal 0.5 away
  // give cosA 0.8 and sinA 0.6, so the middle joint lies 0.32 along the line and 0.24 to the side.
  const float cosA = clampf((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1, 1);
  const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
  // The part of the pole's direction square to the line to the goal. A pole on that line gives no
  // side, so the limb's present bend is used instead.
  Vec3 side = (pole - a) - u * dot(pole - a, u);
  if (side.length() < 1e-5f) side = (pose.position[il] - a) - u * dot(pose.position[il] - a, u);
  if (side.length() < 1e-5f) side = cross(u, Vec3::right());
  side = side.normalized();
  const Vec3 joint = a + (u * cosA + side * sinA) * l1;
  const Vec3 end = a + u * d;

  const Quat turnUpper = rotationBetween(pose.position[il] - a, joint - a);
  pose.setModelRotation(b.upper, (turnUpper * pose.rotation[iu]).normalized());
  pose.placeFrom(s, b.upper);
  // Measured from the positions just updated by placeFrom, so the lower bone corrects only what
  // the upper bone's turn left over.
  const Quat turnLower = rotationBetween(pose.position[ie] - pose.position[il], end - pose.position[il]);
  pose.setModelRotation(b.lower, (turnLower * pose.rotation[il]).normalized());
  pose.placeFrom(s, b.lower);
  pose.setModelRotation(b.end, endRotation);
  pose.placeFrom(s, b.end);
}

void lookTowards(const Skeleton& s, Pose& pose, Vec3 target, float weight) {
  weight = clamp01(weight);
  if (weight <= 0) return;
  const int ih = boneIndex(Bone::Head), in = boneIndex(Bone::Neck);
  const Vec3 eyes = pose.position[ih] + pose.rotation[ih] * Vec3{0, s.headSize * 0.45f, 0};
  Vec3 want = target - eyes;
  if (want.length() < 1e-4f) return;
  const Quat head = pose.rotation[ih];
  const Vec3 facing = head.forward();
  // Held within about 70 degrees of where the body faces, as a neck can turn.
  const Vec3 body = pose.rotation[boneIndex(Bone::Chest)].forward();
  want = want.normalized();
  const float limit = std::cos(70.0f * kDegToRad);
  // A smaller dot product means a wider angle. The direction is then rebuilt at exactly 70 degrees
  // on the same side: 0.342 along the body and 0.940 across. A target straight behind has no side,
  // and the pose is left alone.
  if (dot(want, body) < limit) {
    Vec3 across = want - body * dot(want, body);
    if (across.length() < 1e-4f) return;
    want = body * limit + across.normalized() * std::sqrt(1 - limit * limit);
  }
  const Quat full = slerp(Quat::identity(), rotationBetween(facing, want), weight);
  // The neck takes 40% of the turn and the head is then set to the whole of it in model space. For
  // a 50 degree turn the neck moves 20, leaving 30 for the head's own joint.
  const Quat neckShare = slerp(Quat::identity(), full, 0.4f);
  pose.setModelRotation(Bone::Neck, (neckShare * pose.rotation[in]).normalized());
  pose.placeFrom(s, Bone::Neck);
  pose.setModelRotation(Bone::Head, (full * head).normalized());
  pose.placeFrom(s, Bone::Head);
}

}  // namespace eng
