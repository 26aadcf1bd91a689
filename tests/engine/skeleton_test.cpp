// The humanoid skeleton and the animator's frame: the rest body, the limb solve, the states and
// gestures a controller plays, and the IK pass's goals, look-at and bone rotations in the pose.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "characters/AudienceIKScript.h"
#include "engine/animation.h"
#include "engine/character.h"
#include "engine/log.h"
#include "support/fixtures.h"

namespace {

using eng::Bone;
using eng::Limb;
using eng::Vec3;

// Checks a procedurally built body from its bones up to a running figure. The first tests pose a
// skeleton directly: a pose takes its rest rotations, is placed on the skeleton to get joint
// positions, and is then bent by the limb solver. The rest run an engine: each test creates
// figures with a controller and an avatar, steps whole frames, and reads bones back from the
// animator. Behaviours added to a figure set goals in their IK pass, so a goal shows only after a
// further frame. Frame counts stand for time at 60 frames a second.
eng::Skeleton adult() { return eng::Skeleton::build({.height = 1.7f}); }

TEST(Skeleton, TheRestBodyStandsOnTheGroundToItsHeightAndIsSymmetric) {
  const eng::Skeleton s = adult();
  eng::Pose p;
  p.rest();
  // Joint positions are read only after this call: rest() comes first, then place() works out
  // positions from the skeleton's lengths.
  p.place(s);
  const Vec3 head = p.position[eng::boneIndex(Bone::Head)];
  // The head bone sits at the base of the head, so the crown is headSize above it, and that sum
  // must equal the build height of 1.7.
  EXPECT_NEAR(head.y + s.headSize, 1.7f, 1e-4f);
  EXPECT_NEAR(p.position[eng::boneIndex(Bone::LeftFoot)].y, s.ankle, 1e-4f);
  EXPECT_NEAR(p.position[eng::boneIndex(Bone::Hips)].y, 1.7f * 0.48f, 1e-4f);
  // Left is negative x, and each right joint is its left partner mirrored across the plane x = 0.
  // The first pair is spelled out so that the list's element type can be deduced.
  for (auto [l, r] : {std::pair{Bone::LeftHand, Bone::RightHand}, {Bone::LeftFoot, Bone::RightFoot}}) {
    const Vec3 a = p.position[eng::boneIndex(l)], b = p.position[eng::boneIndex(r)];
    EXPECT_LT(a.x, 0);
    EXPECT_TRUE(eng::nearlyEqual(a, {-b.x, b.y, b.z}));
  }
  // Index, path and name must each lead back to the same bone, so a bone that is added without a
  // unique path and name fails here.
  for (int i = 0; i < eng::kBoneCount; ++i) {
    const Bone b = eng::boneAt(i);
    EXPECT_EQ(eng::boneAtPath(eng::bonePath(b)), b);
    EXPECT_EQ(eng::boneNamed(eng::boneName(b)), b);
  }
  // A path has to name each bone on the way down. Head is not directly under Hips, so this
  // shortcut finds nothing.
  EXPECT_FALSE(eng::boneAtPath("Hips/Head"));
}

TEST(Skeleton, ALimbReachesWhatItCanBendingTowardsItsPoleAndStretchesTowardsWhatItCannot) {
  const eng::Skeleton s = adult();
  struct Case {
    const char* what;
    Vec3 target;
  };
  // The furthest the hand joint can get from the shoulder, with the elbow straight. The length of
  // the lower arm is the distance from elbow to hand, as the last two checks of the loop use it.
  const float reach = s.length(Bone::RightUpperArm) + s.length(Bone::RightLowerArm);
  eng::Pose rest;
  rest.rest();
  rest.place(s);
  const Vec3 shoulder = rest.position[eng::boneIndex(Bone::RightUpperArm)];
  const Vec3 restHand = rest.position[eng::boneIndex(Bone::RightHand)];
  // About 0.36 from the shoulder (the root of 0.05² + 0.2² + 0.3²), so the arm has to bend to put
  // the hand there.
  const Vec3 inFront = shoulder + Vec3{0.05f, -0.2f, 0.3f};
  const Case cases[] = {
      {"in reach", inFront},
      {"out of reach", shoulder + Vec3{0, 0, 3}},
  };
  for (const Case& c : cases) {
    eng::Pose p = rest;
    // The pole lies to the right of the shoulder, below and behind it. It chooses which way the
    // elbow bends and is not a place the hand goes to.
    const Vec3 pole = shoulder + Vec3{1, -1, -1};
    eng::reachWithLimb(s, p, Limb::RightHand, c.target, pole, 1);
    const Vec3 hand = p.position[eng::boneIndex(Bone::RightHand)];
    const Vec3 elbow = p.position[eng::boneIndex(Bone::RightLowerArm)];
    // Made into a std::string so that the text is compared, not the addresses of two literals.
    if (std::string(c.what) == "out of reach") {
      EXPECT_NEAR(eng::distance(hand, shoulder), reach, 1e-3f) << c.what;
      // Being at full reach does not say in which direction. The target is straight ahead, so
      // nearly all of the arm's length must lie along z.
      EXPECT_GT(hand.z - shoulder.z, reach * 0.99f) << c.what;
    } else {
      EXPECT_LT(eng::distance(hand, c.target), 1e-3f) << c.what;
      EXPECT_GT(elbow.x, shoulder.x) << c.what << ": the elbow bends out, to the pole's side";
    }
    // Both cases must keep the bone lengths: a target 3 away straightens the arm but does not
    // lengthen it.
    EXPECT_NEAR(eng::distance(elbow, shoulder), s.length(Bone::RightUpperArm), 1e-4f) << c.what;
    EXPECT_NEAR(eng::distance(hand, elbow), s.length(Bone::RightLowerArm), 1e-4f) << c.what;
  }
  // At weight 0.5 the hand goes half the way from where the animation has it.
  eng::Pose p = rest;
  eng::reachWithLimb(s, p, Limb::RightHand, inFront, shoulder + Vec3{1, 0, 0}, 0.5f);
  EXPECT_LT(eng::distance(p.position[eng::boneIndex(Bone::RightHand)], eng::lerp(restHand, inFront, 0.5f)), 1e-3f);
}

class Figures : public testing_support::EngineTest {
 protected:
  // The first state is the one a figure is in before anything is played, and the one it returns to
  // after the jump. The 0.8 is the jump's length in seconds.
  std::shared_ptr<const eng::AnimController> locomotion = std::make_shared<const eng::AnimController>(
      "Locomotion",
      std::vector<eng::AnimState>{{"Locomotion", eng::Motion::Locomotion}, {"TK_IP_jump", eng::Motion::Jump, 0.8f}});
  std::shared_ptr<const eng::Avatar> body = std::make_shared<const eng::Avatar>("Body", adult());
  eng::Animator& figure(const char* name, std::shared_ptr<const eng::AnimController> c) {
    eng::Object& o = engine().create(name);
    auto& a = o.add<eng::Animator>();
    a.controller = std::move(c);
    a.avatar = body;
    return a;
  }
  // Takes any bone, not just a foot. The offset removes the figure's position but not its turn, so
  // it stays in world axes, and figures compared through it must face the same way.
  static Vec3 footFromRoot(const eng::Animator& a, Bone b) { return a.bonePosition(b) - a.object().position(); }
};

TEST_F(Figures, FeetStandStillWhileTheFigureStandsAndSwingWhileItWalks) {
  eng::Animator& a = figure("Walker", locomotion);
  frames(30);
  const Vec3 standing = a.bonePosition(Bone::LeftFoot);
  frames(60);
  EXPECT_LT(eng::distance(a.bonePosition(Bone::LeftFoot), standing), 1e-4f) << "standing: the feet stay put";

  float lowest = 1e9f, highest = -1e9f;
  for (int f = 0; f < 120; ++f) {
    // 0.02 a frame, which is 1.2 a second. The test gives the animator no speed; it has to find it
    // from how the object moves.
    a.object().localPosition += Vec3{0, 0, 1.2f / 60};
    frames(1);
    if (f < 30) continue;  // up to speed
    // Measured from the root, because over the 90 frames sampled the body itself travels 1.8,
    // which would swamp the swing of the foot.
    const float z = footFromRoot(a, Bone::LeftFoot).z;
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
  }
  EXPECT_NEAR(a.speed(), 1.2f, 0.05f);
  EXPECT_GT(highest - lowest, 0.3f) << "walking: the foot swings forward and back under the body";
}

TEST_F(Figures, AWalkerInWaterSwimsLyingAlongTheSurface) {
  eng::Object& o = engine().create("Swimmer");
  auto& walker = o.add<eng::CharacterController>();
  walker.setEnabled(false);
  auto& a = o.add<eng::Animator>();
  a.controller = locomotion;
  a.avatar = body;
  frames(2);
  EXPECT_GT(a.bonePosition(Bone::Head).y - a.bonePosition(Bone::Hips).y, 0.5f) << "upright on land";
  walker.enterWater();
  frames(30);
  EXPECT_LT(std::fabs(a.bonePosition(Bone::Head).y - a.bonePosition(Bone::Hips).y), 0.3f) << "lying in the water";
  // The swimmer is never turned, so world z is its forward direction.
  EXPECT_GT(a.bonePosition(Bone::Head).z - a.bonePosition(Bone::Hips).z, 0.4f) << "head first";
}

// A seated figure on no seat (parked out of sight) is posed only when its pose is read: what a
// read finds is what posing it every frame would have made.
TEST_F(Figures, AParkedSeatedFigureIsPosedWhenReadAsItWouldHaveBeen) {
  auto seated = std::make_shared<const eng::AnimController>(
      "HappySitting", std::vector<eng::AnimState>{{"HappySitting", eng::Motion::Cheering}});
  eng::Animator& watched = figure("Watched", seated);
  watched.object().add<eng::Seat>();  // on a bench seat with no points: posed every frame
  eng::Animator& parked = figure("Parked", seated);
  parked.object().localPosition = {0, -10, 0};
  // 1.25 seconds pass in which no bone of the parked figure is read. The next line is the first
  // read and must find the pose for this moment, not the one from when the figure was made.
  frames(75);
  EXPECT_GT(footFromRoot(parked, Bone::Head).y - footFromRoot(parked, Bone::Hips).y, 0.3f) << "posed, not at rest";
  for (Bone b : {Bone::RightHand, Bone::Head, Bone::LeftFoot})
    EXPECT_TRUE(eng::nearlyEqual(footFromRoot(parked, b), footFromRoot(watched, b), 1e-5f)) << eng::boneName(b);
  // The IK pass reaches a parked figure all the same.
  struct Pin : eng::Behaviour {
    // Used without a null check, so it must be set before the next frame runs the IK pass.
    eng::Animator* a = nullptr;
    void ikPass() override {
      a->setIkPositionWeight(Limb::LeftHand, 1);
      // Goals are in world space. Adding the offset to each figure's own position gives both the
      // same goal relative to their roots, though one is 10 lower.
      a->setIkPosition(Limb::LeftHand, a->object().position() + Vec3{-0.3f, 1.2f, 0.3f});
    }
  };
  parked.object().add<Pin>().a = &parked;
  watched.object().add<Pin>().a = &watched;
  frames(2);
  EXPECT_TRUE(eng::nearlyEqual(footFromRoot(parked, Bone::LeftHand), footFromRoot(watched, Bone::LeftHand), 1e-5f));
  EXPECT_GT(eng::distance(footFromRoot(parked, Bone::LeftHand), footFromRoot(parked, Bone::RightHand)), 0.1f);
}

TEST_F(Figures, APlayedStateRunsItsSecondsAndAnUnknownOneIsAnErrorLine) {
  eng::Animator& a = figure("Jumper", locomotion);
  frames(2);
  EXPECT_EQ(a.stateName(), "Locomotion");
  a.play("TK_IP_jump");
  // A third of a second, well inside the 0.8 second jump. The 40 frames further down bring the
  // total to one second, by when the jump has ended by itself.
  frames(20);
  EXPECT_EQ(a.stateName(), "TK_IP_jump");
  EXPECT_GT(a.bonePosition(Bone::LeftHand).y, a.bonePosition(Bone::Head).y) << "arms up in the jump";
  frames(40);
  EXPECT_EQ(a.stateName(), "Locomotion");
  a.play("Backflip");
  // No frame has run since the call, so an unknown name must leave the current state alone at
  // once.
  EXPECT_EQ(a.stateName(), "Locomotion");
  ASSERT_FALSE(eng::log::lines().empty());
  EXPECT_EQ(eng::log::lines().back().level, eng::LogLevel::Error);
  EXPECT_NE(eng::log::lines().back().text.find("no state \"Backflip\""), std::string::npos);
}

TEST_F(Figures, TheIkPassPinsHandsAndFeetAndThenTheLookAtAndBoneRotationsApply) {
  auto seated = std::make_shared<const eng::AnimController>(
      "Driving", std::vector<eng::AnimState>{{"Driving", eng::Motion::Seated}});
  eng::Animator& a = figure("Driver", seated);
  // With the root moved, turned and scaled, local and world coordinates differ, so a goal taken in
  // the wrong space misses its point.
  a.object().localPosition = {3, 1, 2};
  a.object().setEulerAngles({0, 40, 0});
  a.object().localScale = Vec3{0.8f, 0.8f, 0.8f};
  auto& rig = a.object().add<AudienceIKScript>();
  rig.animator = a;
  // Points are children of the figure and follow its transform. WheelL, at 0.15 left, 0.45 up and
  // 0.35 ahead, ends up 0.12, 0.36 and 0.28 from the root along the figure's axes. The 30 degree
  // roll gives hands and feet a turn to match as well as a place.
  auto point = [&](const char* n, Vec3 local) {
    eng::Object& p = engine().create(n, &a.object());
    p.localPosition = local;
    p.localRotation = eng::Quat::euler(0, 0, 30);
    return p.handle();
  };
  rig.leftPoint = point("WheelL", {-0.15f, 0.45f, 0.35f});
  rig.rightPoint = point("WheelR", {0.15f, 0.45f, 0.35f});
  rig.LeftFootPoint = point("PedalL", {-0.12f, -0.3f, 0.6f});
  rig.RightFootPoint = point("PedalR", {0.12f, -0.3f, 0.6f});
  frames(3);
  for (auto [bone, p] : {std::pair{Bone::LeftHand, rig.leftPoint},
                         {Bone::RightHand, rig.rightPoint},
                         {Bone::LeftFoot, rig.LeftFootPoint},
                         {Bone::RightFoot, rig.RightFootPoint}}) {
    EXPECT_LT(eng::distance(a.bonePosition(bone), p->position()), 0.005f) << eng::boneName(bone);
    EXPECT_LT(eng::angleBetween(a.boneRotation(bone), p->rotation()), 0.5f) << eng::boneName(bone);
  }

  // The look-at turns the head towards its target, by its weight.
  struct LookAt : eng::Behaviour {
    eng::Animator* a = nullptr;
    float weight = 1;
    Vec3 at;
    void ikPass() override {
      a->setLookAtWeight(weight);
      a->setLookAtPosition(at);
    }
  };
  auto& look = a.object().add<LookAt>();
  look.a = &a;
  const Vec3 head = a.bonePosition(Bone::Head);
  look.at = head + a.object().right() * 2;
  // The head's angle to the body without a look-at, taken before the first frame that has one.
  // Dropping the weight to 0 must bring it back.
  const float before = eng::angleBetween(a.boneRotation(Bone::Head), a.object().rotation());
  frames(1);
  const Vec3 facing = a.boneRotation(Bone::Head).forward();
  // The target is a full quarter turn to the right. A dot product of 0.8 allows the head to stop
  // about 37 degrees short of it.
  EXPECT_GT(eng::dot(facing, a.object().right()), 0.8f) << "looks to its right";
  look.weight = 0;
  frames(1);
  EXPECT_NEAR(eng::angleBetween(a.boneRotation(Bone::Head), a.object().rotation()), before, 1.0f);

  // A bone rotation set in the IK pass is the bone's local rotation, last of all.
  struct Nod : eng::Behaviour {
    eng::Animator* a = nullptr;
    void ikPass() override { a->setBoneLocalRotation("Head", eng::Quat::euler(25, 0, 0)); }
  };
  a.object().add<Nod>().a = &a;
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(a.pose().local[eng::boneIndex(Bone::Head)], eng::Quat::euler(25, 0, 0)));
}

// Sets limb goals and the look-at in the IK pass, as a rig does.
struct Goals : eng::Behaviour {
  eng::Animator* a = nullptr;
  std::optional<Vec3> rightHand;  // a position goal only: the hand's turn stays the animation's
  std::optional<Vec3> lookAt;     // at full weight
  void ikPass() override {
    // An empty goal makes no call at all; it does not set the weight to 0.
    if (rightHand) {
      a->setIkPositionWeight(Limb::RightHand, 1);
      a->setIkPosition(Limb::RightHand, *rightHand);
    }
    if (lookAt) {
      a->setLookAtWeight(1);
      a->setLookAtPosition(*lookAt);
    }
  }
};

TEST_F(Figures, AHandPulledToAGoalKeepsTheTurnTheAnimationGaveIt) {
  auto seated =
      std::make_shared<const eng::AnimController>("Bench", std::vector<eng::AnimState>{{"Bench", eng::Motion::Seated}});
  // The free figure is the control: same controller, same turn and same place, so its bones can be
  // compared with the held one's directly in world space.
  eng::Animator& free = figure("Free", seated);
  eng::Animator& held = figure("Held", seated);
  auto& goals = held.object().add<Goals>();
  goals.a = &held;
  for (eng::Animator* a : {&free, &held}) a->object().setEulerAngles({0, 30, 0});
  frames(2);
  const Vec3 shoulder = held.bonePosition(Bone::RightUpperArm);
  // The offset is given in the figure's axes and turned into world space. It is about 0.46 long,
  // which the arm must be able to reach for the hand to land on the goal.
  goals.rightHand = shoulder + held.object().rotation() * Vec3{0.25f, -0.15f, 0.35f};
  frames(1);
  EXPECT_LT(eng::distance(held.bonePosition(Bone::RightHand), *goals.rightHand), 1e-3f) << "the hand is on its goal";
  // Shows that the goal really moved the hand; otherwise the matching turn below would prove
  // nothing.
  EXPECT_GT(eng::distance(held.bonePosition(Bone::RightHand), free.bonePosition(Bone::RightHand)), 0.1f);
  EXPECT_LT(eng::angleBetween(held.boneRotation(Bone::RightHand), free.boneRotation(Bone::RightHand)), 0.1f)
      << "the limb solve turns the arm, not the hand";
}

TEST_F(Figures, AFullLookAtATargetAQuarterTurnAsideFacesIt) {
  auto standing = std::make_shared<const eng::AnimController>(
      "Stand", std::vector<eng::AnimState>{{"Stand", eng::Motion::Standing}});
  for (float aside : {45.0f, -45.0f}) {
    eng::Animator& a = figure("Looker", standing);
    a.object().setEulerAngles({0, 20, 0});
    auto& goals = a.object().add<Goals>();
    goals.a = &a;
    frames(2);
    const Vec3 head = a.bonePosition(Bone::Head);
    // The direction in world space: the body's 20 degrees plus the offset, so 65 for one side and
    // -25 for the other.
    const Vec3 way = eng::Quat::euler(0, 20 + aside, 0) * Vec3::forward();
    // Far enough that the head's own shift as it turns hardly matters: moving 0.1 sideways changes
    // the direction to a target 20 away by about 0.3 degrees, against the 2 allowed.
    goals.lookAt = head + way * 20;
    frames(1);
    const Vec3 facing = a.boneRotation(Bone::Head).forward();
    // Rounding can push the dot product just above 1, where acos gives NaN and the check would
    // fail, hence the min. Dividing by kDegToRad turns radians into degrees.
    EXPECT_LT(std::acos(std::min(1.0f, eng::dot(facing, way))) / eng::kDegToRad, 2.0f)
        << aside << " degrees aside: the head faces " << testing::PrintToString(facing);
    engine().destroy(a.object());
    frames(1);
  }
}

TEST_F(Figures, TheFirstFrameOfANewGestureStaysNearThePoseItLeft) {
  eng::Animator& a = figure("Jumper", locomotion);
  frames(60);
  const Vec3 hand = footFromRoot(a, Bone::LeftHand), knee = footFromRoot(a, Bone::LeftLowerLeg);
  a.play("TK_IP_jump");
  frames(1);
  EXPECT_LT(eng::distance(footFromRoot(a, Bone::LeftHand), hand), 0.1f) << "the arm only starts to rise";
  EXPECT_LT(eng::distance(footFromRoot(a, Bone::LeftLowerLeg), knee), 0.05f) << "the knee only starts to bend";
  // With the frame above this makes 24 frames, or 0.4 seconds, the middle of the 0.8 second jump.
  frames(23);
  EXPECT_GT(eng::distance(footFromRoot(a, Bone::LeftHand), hand), 0.5f) << "and within a quarter second it is up";
}

TEST_F(Figures, AJumpPlayedAfterStandingAWhileRunsItsWholeLength) {
  eng::Animator& a = figure("Jumper", locomotion);
  // Longer than the whole jump. If the state's clock were not started afresh by play(), the jump
  // would be over on its first frame.
  seconds(2);
  a.play("TK_IP_jump");
  float highestHand = -1e9f;
  int framesInJump = 0;
  // The limit is above the 48 frames expected, so a jump that never ends gives a count of 60 and
  // fails instead of looping forever.
  for (int f = 0; f < 60; ++f) {
    frames(1);
    if (a.stateName() != "TK_IP_jump") break;
    ++framesInJump;
    // Taken relative to the head, so the body's own rise in the jump does not count as raised
    // arms.
    highestHand = std::max(highestHand, a.bonePosition(Bone::LeftHand).y - a.bonePosition(Bone::Head).y);
  }
  EXPECT_NEAR(framesInJump, 48, 1) << "0.8 s at 60 frames a second";
  EXPECT_GT(highestHand, 0.1f) << "the arms went up above the head";
}

// Moved along at a walk and at a run, the figure covers two steps' length of ground per
// cycle of its gait, a step being how far apart its feet are when its thighs swing furthest:
// more, and the feet slide forward on the ground; less, and they slide back.
TEST_F(Figures, TheGroundCoveredPerGaitCycleIsTwoStrides) {
  for (float speed : {1.2f, 3.5f}) {
    eng::Animator& a = figure("Walker", locomotion);
    float kneeForward = -1e9f, spread = 0, lastZ = 0;
    std::vector<int> forwardCrossings;
    for (int f = 0; f < 60 * 6; ++f) {
      a.object().localPosition += Vec3{0, 0, speed / 60};
      frames(1);
      if (f < 60) continue;  // up to speed
      const float z = footFromRoot(a, Bone::LeftFoot).z - footFromRoot(a, Bone::RightFoot).z;
      // The knee furthest forward marks the moment the thigh has swung furthest. The step length
      // is the gap between the feet on that frame, which need not be the widest gap of the cycle.
      if (const float knee = footFromRoot(a, Bone::LeftLowerLeg).z; knee > kneeForward) {
        kneeForward = knee;
        spread = z;
      }
      // The left foot passes the right one going forward once per cycle, so these frames mark
      // whole cycles. As lastZ starts at 0, the first sampled frame cannot count as a crossing.
      if (lastZ < 0 && z >= 0) forwardCrossings.push_back(f);
      lastZ = z;
    }
    ASSERT_GE(forwardCrossings.size(), 2u) << speed;
    // The crossings enclose one cycle fewer than their number. Crossings at frames 70, 130 and 190
    // give 120 / 2 / 60, a cycle of 1 second. The check for at least two keeps the divisor above
    // zero.
    const float cycle = static_cast<float>(forwardCrossings.back() - forwardCrossings.front()) /
                        static_cast<float>(forwardCrossings.size() - 1) / 60;
    // At 1.2 m/s a 1 second cycle covers 1.2 m, so the feet should be 0.6 m apart, within 3
    // percent.
    EXPECT_NEAR(speed * cycle / (2 * spread), 1, 0.03f)
        << speed << " m/s: " << speed * cycle << " m per cycle, the feet " << spread << " m apart";
    engine().destroy(a.object());
    frames(1);
  }
}
}  // namespace
