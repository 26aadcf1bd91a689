#pragma once
// The humanoid skeleton: a fixed set of bones, each hung from its parent at a rest offset, and
// the pose a frame gives them. Plain data and maths: a pose is a few fixed arrays, so posing a
// figure never allocates, and every bone is reached by its number rather than by a search.
//
// Model space is the figure object's own axes, its origin between the feet on the ground (or at
// the seat for a seated figure). At rest every bone's rotation is none: the figure stands
// upright, looking along +z, its arms hanging at its sides.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math.h"

namespace eng {

// Parents come before their children, so one pass in this order poses the whole tree.
enum class Bone : uint8_t {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
};
constexpr int kBoneCount = 17;
constexpr int boneIndex(Bone b) { return static_cast<int>(b); }
constexpr Bone boneAt(int i) { return static_cast<Bone>(i); }

const char* boneName(Bone b);
// The parent of every bone but the hips, which hang from the figure itself.
std::optional<Bone> boneParent(Bone b);
// "Hips/Spine/Chest/Neck/Head": the bone's path from the hips, as a script names it.
std::string_view bonePath(Bone b);
std::optional<Bone> boneNamed(std::string_view name);
std::optional<Bone> boneAtPath(std::string_view path);

// The three bones of a limb, from the joint at the body to its end.
struct LimbBones {
  Bone upper, lower, end;
};
enum class Limb { LeftHand = 0, RightHand = 1, LeftFoot = 2, RightFoot = 3 };
LimbBones limbBones(Limb l);

// Body measures in metres and fractions of the height, from which the rest offsets follow.
struct Proportions {
  float height = 0;         // ground to the top of the head
  float head = 0.14f;       // head height, as a fraction of the height
  float legs = 0.48f;       // hip joint above the ground, as a fraction of the height
  float arms = 0.42f;       // shoulder to fingertips, as a fraction of the height
  float shoulders = 0.11f;  // half the distance between the shoulder joints, fraction of the height
  float hips = 0.055f;      // half the distance between the hip joints, fraction of the height
};

struct Skeleton {
  Proportions measures;
  // Rest position of each bone relative to its parent (the hips: to the model origin).
  std::array<Vec3, kBoneCount> offset{};
  float headSize = 0;  // head height in metres: where the head's top lies above its joint
  float footLength = 0;
  float ankle = 0;  // ankle joint above the sole

  static Skeleton build(const Proportions& p);
  bool humanoid() const { return measures.height > 0; }
  // From a bone's joint to its child's (the limb bones' lengths).
  float length(Bone b) const;
};

// A pose: the local rotation of every bone (relative to its parent, over the rest pose), the
// hips' shift from their rest place, and the model-space placement worked out from them.
struct Pose {
  std::array<Quat, kBoneCount> local{};
  Vec3 hipsShift;
  std::array<Vec3, kBoneCount> position{};
  std::array<Quat, kBoneCount> rotation{};

  void rest();
  // Works out the model-space placement of every bone from the local rotations.
  void place(const Skeleton& s);
  // The same, for one bone and the bones below it (after its local rotation changed).
  void placeFrom(const Skeleton& s, Bone first);
  // Sets a bone's local rotation so that its model rotation becomes `model`.
  void setModelRotation(Bone b, const Quat& model);
};

// Blends two poses' local rotations and hips' shifts by t (0: a, 1: b) into `out`.
void blendPoses(const Pose& a, const Pose& b, float t, Pose& out);

// Spherical interpolation, the shorter way round.
Quat slerp(const Quat& a, const Quat& b, float t);

// Bends a limb so that its end reaches `target` (model space) as far as its length allows,
// its middle joint bending towards `pole`; `weight` (0..1) blends from the pose as it was. The
// end bone keeps its model rotation.
void reachWithLimb(const Skeleton& s, Pose& pose, Limb limb, Vec3 target, Vec3 pole, float weight);
// Turns the neck and head towards `target` (model space), the head taking the larger share,
// by `weight` (0..1) of the full turn; the turn is held within a natural range.
void lookTowards(const Skeleton& s, Pose& pose, Vec3 target, float weight);

}  // namespace eng
