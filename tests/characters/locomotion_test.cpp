// Keyboard locomotion, the z mover and the look angles.
#include <string>
#include <vector>

#include "characters/MouseLook.h"
#include "characters/PlayerController.h"
#include "characters/charactermove.h"
#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "support/fields.h"
#include "support/fixtures.h"

namespace {

using eng::Object;
using eng::Vec3;
using testing_support::Fields;

// The ground is 1 high with its centre at -0.5, so its top is at 0, where the figure stands.
// Gravity is off, so vertical speed comes from the mover alone. The component under test is not
// added here, because some tests first change the scene.
class Locomotion : public testing_support::EngineTest {
 protected:
  Locomotion() {
    eng::input().clear();
    ground.setPosition({0, -0.5f, 0});
    ground.add<eng::BoxCollider>().size = {20, 1, 20};
    body.useGravity = false;
    figure.setRotation(eng::Quat::euler(0, 90, 0));  // forward is +x, right is −z
    anim.controller = std::make_shared<const eng::AnimController>(eng::AnimController{"Kid"});
  }
  ~Locomotion() override { eng::input().clear(); }
  // Call this once the figure, the ground and the body are as the test wants them, and before
  // running frames.
  void add() { mover = &figure.add<charactermove>(); }
  Object& ground = engine().create("Ground");
  Object& figure = engine().create("Figure");
  eng::Body& body = figure.add<eng::Body>();
  eng::Animator& anim = figure.add<eng::Animator>();
  charactermove* mover = nullptr;
};

// Two velocities are kept because running and fast backing off set in only once the figure has
// been walking or backing off for a frame, while fast strafing works at once.
struct KeyCase {
  const char* what;
  std::vector<std::string> keys;  // pressed before the first frame
  Vec3 first, second;             // velocity after one and after two frames
  float strafe;                   // after two frames
};

class KeyOrder : public Locomotion, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyOrder, VelocityAndStrafeFollowTheStepsInOrder) {
  const KeyCase& c = GetParam();
  add();
  // All keys go down before the first frame, so a case shows the order in which the mover handles
  // them and not the order of pressing.
  for (const std::string& k : c.keys) eng::input().press(k);
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(body.velocity, c.first, 1e-5f))
      << c.what << " " << testing::PrintToString(body.velocity);
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(body.velocity, c.second, 1e-5f))
      << c.what << " " << testing::PrintToString(body.velocity);
  EXPECT_EQ(anim.getFloat("strafe"), c.strafe) << c.what;
}

// The figure's own axes at the fixture's yaw of 90, so the cases below can be written as speeds
// along them.
const Vec3 kFwd{1, 0, 0}, kRight{0, 0, -1};

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyOrder,
    testing::Values(
        KeyCase{"W walks", {"W"}, kFwd * 0.625f, kFwd * 0.625f, 0},
        KeyCase{"W with Shift pressed together runs from the second frame",
                {"W", "Left Shift"},
                kFwd * 0.625f,
                kFwd * 2,
                0},
        KeyCase{"W and S: S comes last", {"W", "S"}, kFwd * -0.625f, kFwd * -0.625f, 0},
        KeyCase{"S with Shift backs off faster later", {"S", "Left Shift"}, kFwd * -0.625f, kFwd * -1.5f, 0},
        KeyCase{"E strafes right", {"E"}, kRight * 0.625f, kRight * 0.625f, 1},
        KeyCase{"E with Shift strafes fast at once", {"E", "Left Shift"}, kRight * 1.2f, kRight * 1.2f, 2},
        KeyCase{"Q strafes left", {"Q"}, kRight * -0.625f, kRight * -0.625f, -1},
        KeyCase{"E while walking is ignored and strafe keeps its value", {"W", "E"}, kFwd * 0.625f, kFwd * 0.625f, 0},
        KeyCase{"E and Q: E wins", {"E", "Q"}, kRight * 0.625f, kRight * 0.625f, 1}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Locomotion, StrafeKeepsItsLastValueWhileWalkingAndDropsToZeroWithoutEOrQ) {
  add();
  eng::input().press("E");
  frames(1);
  // E is still held. Walking keeps it from strafing but does not reset the value it left behind.
  eng::input().press("W");
  frames(2);
  EXPECT_EQ(anim.getFloat("strafe"), 1);
  // W stays down, so walking alone does not hold on to the value: it drops once neither E nor Q is
  // pressed.
  eng::input().release("E");
  frames(1);
  EXPECT_EQ(anim.getFloat("strafe"), 0);
}

TEST_F(Locomotion, OffTheGroundMovementKeysDoNothingButTurningStillWorks) {
  // Without gravity the figure hangs 3 units above the ground for the whole second.
  figure.setPosition({0, 3, 0});
  add();
  eng::input().press("W");
  eng::input().press("A");
  frames(60);
  EXPECT_EQ(body.velocity, Vec3{});
  EXPECT_FALSE(anim.getBool("grounded"));
  EXPECT_NEAR(figure.eulerAngles().y, 0, 1e-2);  // 90 − 90 degrees in one second
}

TEST_F(Locomotion, OneProbeOverTheGroundIsEnough) {
  // The ground shrinks to a patch 0.05 wide, small enough to lie below a single probe. Moved to x
  // = -0.3 it reaches only from -0.325 to -0.275 and lies below none.
  ground.get<eng::BoxCollider>()->size = {0.05f, 1, 0.05f};
  ground.setPosition({-0.1f, -0.5f, 0.08f});  // below the third probe only
  add();
  frames(1);
  EXPECT_TRUE(anim.getBool("grounded"));
  EXPECT_EQ(Fields(*mover)["gr"], 1);
  ground.setPosition({-0.3f, -0.5f, 0.08f});
  frames(1);
  EXPECT_FALSE(anim.getBool("grounded"));
}

// The jump is an acceleration over one step, so the mass of 40 does not divide it: 110 · 0.02 =
// 2.2 when standing or backing off, and 3 · 100 · 0.45 · 0.02 = 2.7 when walking.
TEST_F(Locomotion, JumpsAcceleratePerStepWhateverTheMass) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    const char* state;
    float up;  // vertical speed after one physics step of 0.02 s
  } cases[] = {
      {"standing", {}, "TK_IP_jump", 110 * 0.02f},
      {"backing off", {"S"}, "TK_IP_jump", 110 * 0.02f},
      {"walking", {"W"}, "TK_IP_runjump", 3 * 100 * 0.45f * 0.02f},
  };
  add();
  body.mass = 40;
  for (const Case& c : cases) {
    figure.setPosition({});
    body.velocity = {};
    for (const std::string& k : c.keys) eng::input().press(k);
    // The keys are held for a frame before the jump, because the jump played depends on whether
    // the figure is already walking.
    frames(1);
    eng::input().tap("Space");
    frames(1);
    EXPECT_EQ(anim.playedState, c.state) << c.what;
    eng::input().clear();
    // The jump is still waiting for its physics step, so zeroing the velocity leaves only its
    // effect to measure. The keys are released first, or walking would write the velocity again.
    // Three frames last 0.05 s, longer than one step, yet the push must count once.
    body.velocity = {};
    frames(3);  // at least one physics step
    EXPECT_NEAR(body.velocity.y, c.up, 1e-4f) << c.what;
  }
}

TEST_F(Locomotion, IdleIsDrawnEveryFrameFromTheSeededGenerator) {
  engine().random.reseed(42);
  // A second generator with the same seed foretells the values. It stays in step only while
  // exactly one number is drawn from the engine's generator in each frame.
  eng::Random expected(42);
  add();
  for (int f = 0; f < 5; ++f) {
    frames(1);
    EXPECT_EQ(anim.getInt("idle"), expected.range(0, 1200));
  }
}

TEST_F(Locomotion, WithoutAnAnimatorItSaysSoAndStandsStill) {
  Object& bare = engine().create("Bare");
  bare.add<eng::Body>().useGravity = false;
  bare.add<charactermove>();
  eng::input().press("W");
  frames(2);
  EXPECT_TRUE(eng::log::contains("charactermove on \"Bare\": no animator on the figure; it does not move"));
  EXPECT_EQ(bare.get<eng::Body>()->velocity, Vec3{});
}

TEST_F(Locomotion, PlayerControllerSlidesAlongZAtFiveUnitsASecond) {
  // One physics step to each frame, so 50 frames are 50 · 0.02 = 1 second and the slider covers 5
  // units. Both axes are pushed, yet x must not change.
  engine().clock.frameTime = engine().clock.physicsStep;
  Object& slider = engine().create("Slider");
  slider.add<eng::Body>().useGravity = false;
  slider.add<PlayerController>();
  frames(1);
  eng::input().setAxis("Horizontal", 1);
  eng::input().setAxis("Vertical", 1);
  frames(50);
  EXPECT_NEAR(slider.position().z, 5, 1e-3f);
  EXPECT_EQ(slider.position().x, 0);
  EXPECT_EQ(slider.position().y, 0);
}

TEST_F(Locomotion, MouseLookHoldsZeroUnlessFreeAndClampsOtherwise) {
  Object& head = engine().create("Head");
  head.setRotation(eng::Quat::euler(0, 350, 0));  // −10 as a yaw in [−180, 180)
  auto& look = head.add<MouseLook>();
  // Start values other than 0, so that the zeros below must come from the component.
  look.rotationX = 12;
  look.rotationY = 7;
  frames(2);
  EXPECT_EQ(look.rotationX, 0);
  EXPECT_EQ(look.rotationY, 0);
  look.freeCam = true;
  eng::input().setAxis("Mouse Y", 5);
  frames(30);
  EXPECT_EQ(look.rotationY, 30);
  // After n steps from 0 the value is -10 · (1 - 0.9^n). It passes -9 at step 22 and comes near
  // -10 without going beyond it.
  EXPECT_LT(look.rotationX, -9);  // drawn towards the yaw, 0.1 of the way a step
  EXPECT_GE(look.rotationX, -10);
  // The angles are kept in the fields only; the head itself is not turned.
  EXPECT_TRUE(eng::nearlyEqual(head.rotation(), eng::Quat::euler(0, 350, 0)));
}

}  // namespace
