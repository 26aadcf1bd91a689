#include "engine/cycles.h"

#include <algorithm>

namespace eng {

namespace {

constexpr float kTurn = 2 * kPi;

// Limb angles are written for the figure's left side; the right side mirrors the turn about z
// and y (the sideways and twisting parts) and keeps the one about x.
Quat left(float x, float y = 0, float z = 0) { return Quat::euler(x, -y, -z); }
Quat right(float x, float y = 0, float z = 0) { return Quat::euler(x, y, z); }

void set(Pose& p, Bone b, const Quat& q) { p.local[boneIndex(b)] = q; }

// Both arms at once, mirrored: `x` forward (negative) or back, `out` away from the body,
// `elbow` bending the forearm forward.
void arms(Pose& p, float x, float out, float elbow) {
  set(p, Bone::LeftUpperArm, left(x, 0, out));
  set(p, Bone::RightUpperArm, right(x, 0, out));
  set(p, Bone::LeftLowerArm, Quat::euler(-elbow, 0, 0));
  set(p, Bone::RightLowerArm, Quat::euler(-elbow, 0, 0));
}

// Both legs at once: `hip` swings the thigh forward (negative), `spread` apart, `knee` bends.
void legs(Pose& p, float hip, float spread, float knee) {
  set(p, Bone::LeftUpperLeg, left(hip, 0, spread));
  set(p, Bone::RightUpperLeg, right(hip, 0, spread));
  set(p, Bone::LeftLowerLeg, Quat::euler(knee, 0, 0));
  set(p, Bone::RightLowerLeg, Quat::euler(knee, 0, 0));
}

void breathe(Pose& p, float t, float amount) {
  const float b = std::sin(kTurn * t / 3.5f);
  set(p, Bone::Chest, Quat::euler(1.5f * b * amount, 0, 0));
  set(p, Bone::Head, Quat::euler(0, 4 * std::sin(kTurn * t / 7.0f) * amount, 0));
  arms(p, 2 * b * amount, 6 + 1.5f * b * amount, 8);
}

void stand(const Skeleton&, const MotionInput& in, Pose& p) { breathe(p, in.time, 1); }

// The thigh's swing either way at the height of a stride, and the knee's least bend, in
// degrees, by how far the walk has become a run: the pose and the cadence both take them.
float strideSwing(float run) { return lerpf(26, 40, run); }
float strideKnee(float run) { return lerpf(6, 20, run); }

// Idle, walk and run in one cycle whose sizes follow the speed, so the blend between them is
// continuous: at rest the legs stand still and only the breath moves the figure.
void gait(const Skeleton& s, const MotionInput& in, Pose& p) {
  const float walk = clamp01(in.speed / 0.8f);
  const float run = clamp01((in.speed - 1.4f) / 1.6f);
  breathe(p, in.time, 1 - walk);
  const float a = kTurn * in.phase;
  const float sa = std::sin(a), ca = std::cos(a);
  const float stride = walk * strideSwing(run);
  set(p, Bone::LeftUpperLeg, left(-stride * sa));
  set(p, Bone::RightUpperLeg, right(stride * sa));
  const float kneeBase = walk * strideKnee(run), kneeSwing = walk * lerpf(35, 75, run);
  set(p, Bone::LeftLowerLeg, Quat::euler(kneeBase + kneeSwing * std::max(0.0f, ca), 0, 0));
  set(p, Bone::RightLowerLeg, Quat::euler(kneeBase + kneeSwing * std::max(0.0f, -ca), 0, 0));
  const float swing = stride * lerpf(0.6f, 1.1f, run);
  const float elbow = lerpf(8, lerpf(18, 85, run), walk);
  set(p, Bone::LeftUpperArm, left(swing * sa + 2 * (1 - walk), 0, lerpf(6, 8, walk)));
  set(p, Bone::RightUpperArm, right(-swing * sa + 2 * (1 - walk), 0, lerpf(6, 8, walk)));
  set(p, Bone::LeftLowerArm, Quat::euler(-elbow, 0, 0));
  set(p, Bone::RightLowerArm, Quat::euler(-elbow, 0, 0));
  set(p, Bone::Spine, Quat::euler(walk * lerpf(3, 12, run), walk * 4 * sa, 0));
  set(p, Bone::Chest, Quat::euler(0, -walk * 6 * sa, 0));
  const float h = s.measures.height;
  p.hipsShift = {0, -walk * h * (lerpf(0.008f, 0.03f, run) * (0.5f - 0.5f * std::cos(2 * a)) + 0.03f * run), 0};
}

void jump(const MotionInput& in, Pose& p) {
  const float k = std::sin(kPi * clamp01(in.time / 0.8f));
  legs(p, -45 * k, 4, 70 * k);
  arms(p, -60 - 90 * k, 20, 20);
  set(p, Bone::Spine, Quat::euler(8 * k, 0, 0));
}

void fall(const MotionInput& in, Pose& p) {
  const float w = std::sin(kTurn * in.time * 1.5f);
  arms(p, -30 + 10 * w, 70, 20);
  set(p, Bone::LeftUpperLeg, left(-25 + 8 * w, 0, 6));
  set(p, Bone::RightUpperLeg, right(-8 - 8 * w, 0, 6));
  set(p, Bone::LeftLowerLeg, Quat::euler(30, 0, 0));
  set(p, Bone::RightLowerLeg, Quat::euler(15, 0, 0));
}

// A crawl: the body lies along the water, the arms turn over in turn and the legs kick.
void swim(const Skeleton& s, const MotionInput& in, Pose& p) {
  const float h = s.measures.height;
  p.hipsShift = {0, -s.offset[boneIndex(Bone::Hips)].y + 0.06f * h, -0.25f * h};
  set(p, Bone::Hips, Quat::euler(78, 0, 0));
  set(p, Bone::Neck, Quat::euler(-35, 0, 0));
  set(p, Bone::Head, Quat::euler(-20, 0, 0));
  const float stroke = 360 * in.phase;
  set(p, Bone::LeftUpperArm, left(-stroke, 0, 10));
  set(p, Bone::RightUpperArm, right(-stroke + 180, 0, 10));
  set(p, Bone::LeftLowerArm, Quat::euler(-20, 0, 0));
  set(p, Bone::RightLowerArm, Quat::euler(-20, 0, 0));
  const float kick = 15 * std::sin(2 * kTurn * in.phase);
  set(p, Bone::LeftUpperLeg, left(kick, 0, 4));
  set(p, Bone::RightUpperLeg, right(-kick, 0, 4));
  set(p, Bone::LeftLowerLeg, Quat::euler(10 + 0.5f * std::max(0.0f, kick), 0, 0));
  set(p, Bone::RightLowerLeg, Quat::euler(10 + 0.5f * std::max(0.0f, -kick), 0, 0));
  set(p, Bone::LeftFoot, Quat::euler(40, 0, 0));
  set(p, Bone::RightFoot, Quat::euler(40, 0, 0));
}

// The hips come down onto the seat (the figure's origin), thighs forward, shins down; then
// each seat's own way of holding on. IK moves hands and feet onto the attraction's points.
void sit(const Skeleton& s, const MotionInput& in, Pose& p) {
  const float h = s.measures.height;
  const float hipY = s.offset[boneIndex(Bone::Hips)].y;
  p.hipsShift = {0, -hipY + 0.07f * h, 0};
  const float b = std::sin(kTurn * in.time / 3.5f);
  set(p, Bone::Chest, Quat::euler(1.5f * b, 0, 0));
  switch (in.seat) {
    case SeatKind::Standing:
      stand(s, in, p);
      p.hipsShift = {};
      return;
    case SeatKind::Bench:
      legs(p, -90, 4, 90);
      arms(p, -25, 8, 45);
      return;
    case SeatKind::Swing:
    case SeatKind::Carousel:
      legs(p, -80, 2, 55 + 10 * b);
      arms(p, -150, 12, 15);
      set(p, Bone::Spine, Quat::euler(-6, 0, 0));
      return;
    case SeatKind::Saddle:
      p.hipsShift.y += 0.03f * h;
      legs(p, -55, 28, 55);
      arms(p, -45, 10, 35);
      set(p, Bone::Spine, Quat::euler(6, 0, 0));
      return;
    case SeatKind::Car:
    case SeatKind::BumperCar:
    case SeatKind::Boat:
      legs(p, -80, 6, 45);
      arms(p, -55, 12, 30);
      set(p, Bone::Spine, Quat::euler(-8, 0, 0));
      return;
    case SeatKind::Tube:
      legs(p, -70, 10, 35);
      arms(p, -20, 50, 30);
      set(p, Bone::Spine, Quat::euler(-22, 0, 0));
      set(p, Bone::Neck, Quat::euler(12, 0, 0));
      return;
  }
}

void cheer(const Skeleton& s, const MotionInput& in, Pose& p) {
  sit(s, in, p);
  const float w = std::sin(kTurn * in.time * 1.4f);
  set(p, Bone::LeftUpperArm, left(-155 + 12 * w, 0, 25 + 10 * w));
  set(p, Bone::RightUpperArm, right(-155 - 12 * w, 0, 25 - 10 * w));
  set(p, Bone::Head, Quat::euler(-6 + 5 * w, 0, 0));
}

}  // namespace

const char* seatKindName(SeatKind k) {
  switch (k) {
    case SeatKind::Bench: return "bench";
    case SeatKind::Swing: return "swing";
    case SeatKind::Carousel: return "carousel";
    case SeatKind::Saddle: return "saddle";
    case SeatKind::Car: return "car";
    case SeatKind::Boat: return "boat";
    case SeatKind::BumperCar: return "bumper car";
    case SeatKind::Tube: return "tube";
    case SeatKind::Standing: return "standing";
  }
  return "bench";
}

float gaitCadence(const Skeleton& s, float speed) {
  const float run = clamp01((speed - 1.4f) / 1.6f);
  const float stride = std::max(14.0f, strideSwing(run)) * kDegToRad;
  // Two steps a cycle, each as long as the feet are apart at full stride: each thigh swung
  // out by the stride, and the shin below it at the knee's least bend.
  const float reach =
      s.length(Bone::LeftUpperLeg) + s.length(Bone::LeftLowerLeg) * std::cos(strideKnee(run) * kDegToRad);
  const float perCycle = 4 * std::max(0.1f, reach) * std::sin(stride);
  return std::max(speed / perCycle, 0.0f);
}

// Come down from a jump or a fall, the knees give and the hips sink, then it stands up again.
void landingDip(const Skeleton& s, float depth, Pose& p) {
  auto bend = [&](Bone b, const Quat& q) { p.local[boneIndex(b)] = p.local[boneIndex(b)] * q; };
  bend(Bone::LeftUpperLeg, Quat::euler(-40 * depth, 0, 0));
  bend(Bone::RightUpperLeg, Quat::euler(-40 * depth, 0, 0));
  bend(Bone::LeftLowerLeg, Quat::euler(70 * depth, 0, 0));
  bend(Bone::RightLowerLeg, Quat::euler(70 * depth, 0, 0));
  bend(Bone::LeftFoot, Quat::euler(-30 * depth, 0, 0));
  bend(Bone::RightFoot, Quat::euler(-30 * depth, 0, 0));
  bend(Bone::Spine, Quat::euler(12 * depth, 0, 0));
  p.hipsShift.y -= 0.08f * s.measures.height * depth;
}

const char* gestureName(Gesture g) {
  switch (g) {
    case Gesture::Stand: return "stand";
    case Gesture::Gait: return "gait";
    case Gesture::Jump: return "jump";
    case Gesture::Fall: return "fall";
    case Gesture::Swim: return "swim";
    case Gesture::Sit: return "sit";
    case Gesture::Cheer: return "cheer";
  }
  return "stand";
}

void poseGesture(const Skeleton& s, const MotionInput& in, Pose& out) {
  out.rest();
  switch (in.gesture) {
    case Gesture::Stand: stand(s, in, out); break;
    case Gesture::Gait: gait(s, in, out); break;
    case Gesture::Jump: jump(in, out); break;
    case Gesture::Fall: fall(in, out); break;
    case Gesture::Swim: swim(s, in, out); break;
    case Gesture::Sit: sit(s, in, out); break;
    case Gesture::Cheer: cheer(s, in, out); break;
  }
  if (in.landing > 0 && (in.gesture == Gesture::Gait || in.gesture == Gesture::Stand))
    landingDip(s, in.landing, out);
}

}  // namespace eng
