// The orbit, fixed-offset, look-at, turn and zoom cameras, and the walking view on its own.
#include <algorithm>
#include <cmath>
#include <string>

#include "characters/CameraController.h"
#include "characters/CameraTarget.h"
#include "characters/MyCameraRotator.h"
#include "characters/WalkingView.h"
#include "characters/camerarotate.h"
#include "characters/camerazoom.h"
#include "engine/character.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "park/GameManagerScript.h"
#include "support/fields.h"
#include "support/fixtures.h"

namespace {

using eng::Object;
using eng::Quat;
using eng::Vec3;
using testing_support::Fields;

// The members below are initialised before the constructor body runs, so cam already exists when
// it is placed 5 behind the target at the origin. Input is shared by the whole program, so it is
// cleared on both sides of a test: an axis left set would turn the next test's camera.
class OrbitTest : public testing_support::EngineTest {
 protected:
  OrbitTest() {
    eng::input().clear();
    cam.setPosition({0, 0, -5});
  }
  ~OrbitTest() override { eng::input().clear(); }
  Object& cam = engine().create("Cam");
  MyCameraRotator& orbit = cam.add<MyCameraRotator>();
  Object& target = engine().create("Target");
};

TEST_F(OrbitTest, WithoutATargetTheCameraIsLeftAlone) {
  // A live axis makes the test count: an orbit that ran without a target would turn here.
  eng::input().setVirtualAxis("Mouse X", 1);
  frames(10);
  EXPECT_TRUE(eng::nearlyEqual(cam.position(), {0, 0, -5}));
  EXPECT_TRUE(eng::nearlyEqual(cam.rotation(), Quat::identity()));
}

TEST_F(OrbitTest, YawAndPitchStopAtTheirLimitsAndThePoseIsRewrittenEveryFrame) {
  orbit.target = target;
  eng::input().setVirtualAxis("Mouse X", 10);  // 10 · 120 · 5 · 0.02 = 120 degrees a frame
  // The vertical axis works in reverse: a negative value drives the pitch up to 80, a positive one
  // down to -20.
  eng::input().setVirtualAxis("Mouse Y", -100);
  frames(3);
  EXPECT_EQ(Fields(orbit)["x"], 80);
  EXPECT_EQ(Fields(orbit)["y"], 80);
  eng::input().setVirtualAxis("Mouse X", -10);
  eng::input().setVirtualAxis("Mouse Y", 100);
  // From 80, one frame of -120 degrees gives -40, which is held at -20; the further frames show
  // that it stays there.
  frames(3);
  EXPECT_EQ(Fields(orbit)["x"], -20);
  EXPECT_EQ(Fields(orbit)["y"], -20);
  eng::input().clear();
  cam.setPosition({9, 9, 9});
  frames(1);  // no pointer input: still placed on its orbit
  const Quat r = Quat::euler(-20, -20, 0);
  EXPECT_TRUE(eng::nearlyEqual(cam.rotation(), r));
  EXPECT_TRUE(eng::nearlyEqual(cam.position(), r * Vec3{0, 0, -5}, 1e-4f));
}

TEST_F(OrbitTest, ScrollingUpBringsTheCameraCloserWithinItsLimits) {
  orbit.target = target;
  // Starting from 5, a nudge of 0.5 takes off 2.5. The nudge of -10 below would carry the distance
  // far past 15, the upper limit.
  eng::input().nudgeAxis("Mouse ScrollWheel", 0.5f);
  frames(1);
  EXPECT_FLOAT_EQ(static_cast<float>(Fields(orbit)["distance"]), 2.5f);
  eng::input().nudgeAxis("Mouse ScrollWheel", -10);
  frames(2);  // the nudge lasts one frame
  EXPECT_FLOAT_EQ(static_cast<float>(Fields(orbit)["distance"]), 15);
}

TEST_F(OrbitTest, AnObstructionPullsTheCameraInOncePerFrameAndTheNextFrameReclamps) {
  orbit.target = target;
  Object& wall = engine().create("Wall");
  wall.setPosition({0, 0, -5.4f});
  wall.add<eng::BoxCollider>();  // its near face is 4.9 from the target
  frames(1);
  // The hit distance is taken off the orbit distance, 5 - 4.9 = 0.1. That is below the lower limit
  // of 0.5, and it stands until the next frame's clamp.
  EXPECT_NEAR(Fields(orbit)["distance"], 0.1, 1e-4);
  EXPECT_NEAR(cam.position().z, -0.1f, 1e-4f);
  frames(1);  // clamped back to 0.5, and the wall no longer lies between
  EXPECT_NEAR(Fields(orbit)["distance"], 0.5, 1e-5);
  EXPECT_NEAR(cam.position().z, -0.5f, 1e-5f);
}

// Start angles are read as -180 ... 180: a camera pitched 10 degrees down and turned 10 degrees
// left keeps that view, instead of snapping to the limits a reading of 350 would clamp to.
TEST_F(OrbitTest, AStartBelowTheHorizonKeepsItsAngles) {
  cam.setRotation(Quat::euler(-10, -10, 0));
  orbit.target = target;
  frames(1);
  EXPECT_NEAR(Fields(orbit)["y"], -10, 1e-3);
  EXPECT_NEAR(Fields(orbit)["x"], -10, 1e-3);
  EXPECT_TRUE(eng::nearlyEqual(cam.rotation(), Quat::euler(-10, -10, 0), 1e-4f));
}

// At most one turn is added or taken off before the clamp: -370 becomes -10, but -800 only reaches
// -440 and so ends at the minimum, -360.
TEST(ClampAngle, BringsBackOneTurnThenClamps) {
  struct Case {
    float angle, min, max, result;
  } cases[] = {{-370, -360, 360, -10}, {370, -360, 360, 10}, {-800, -360, 360, -360},
               {100, -20, 80, 80},     {-30, -20, 80, -20},  {45, -20, 80, 45}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(MyCameraRotator::ClampAngle(c.angle, c.min, c.max), c.result) << c.angle;
}

class HandCameras : public testing_support::EngineTest {
 protected:
  HandCameras() { eng::input().clear(); }
  ~HandCameras() override { eng::input().clear(); }
};

TEST_F(HandCameras, TurnsAddUpAndOnlyThePointersSignCounts) {
  Object& cam = engine().create("Cam");
  cam.add<camerarotate>();
  eng::input().press("A");
  // A tiny movement on purpose: it still turns at the full 180 degrees a second, so half a second
  // gives 90.
  eng::input().setAxis("Mouse X", 0.01f);
  seconds(0.5f);
  EXPECT_NEAR(cam.eulerAngles().y, 90, 1e-2);  // 180 degrees a second
  // With the pointer at rest, a key alone must not turn the camera, so the yaw stays at 90.
  eng::input().press("D");
  eng::input().setAxis("Mouse X", 0);
  seconds(0.5f);
  EXPECT_NEAR(cam.eulerAngles().y, 90, 1e-2);
}

TEST_F(HandCameras, ZoomStepsAQuarterPerFrameAlongItsOwnForward) {
  Object& cam = engine().create("Cam");
  cam.setRotation(Quat::euler(0, 90, 0));
  cam.add<camerazoom>();
  // Unlike a nudge, a set axis holds until it is changed, so each of the four frames steps 0.25
  // along +x, the camera's forward after the quarter turn. The value of -3 steps back by the same
  // 0.25, leaving 1 - 0.5 = 0.5.
  eng::input().setAxis("Mouse ScrollWheel", 0.1f);
  frames(4);
  EXPECT_TRUE(eng::nearlyEqual(cam.position(), {1, 0, 0}, 1e-5f));
  eng::input().setAxis("Mouse ScrollWheel", -3);
  frames(2);
  EXPECT_TRUE(eng::nearlyEqual(cam.position(), {0.5f, 0, 0}, 1e-5f));
}

TEST_F(HandCameras, LookAtAndFixedOffsetFollowTheirFigures) {
  Object& figure = engine().create("Figure");
  auto& manager = engine().create("GameManager").add<GameManagerScript>();
  // Has to be in place before the first frame, when the fixed camera swaps its player for the
  // manager's display figure.
  GameManagerScript::instance = &manager;
  manager.FakeCharacter = figure;

  Object& look = engine().create("Look");
  look.add<CameraTarget>().m_TargetOffset = figure;
  Object& follow = engine().create("Follow");
  auto& fixed = follow.add<CameraController>();
  fixed.player = look;  // replaced at start by the display figure
  fixed.offset = {0, 2, -4};
  fixed.angle = {15, 0, 0};

  figure.setPosition({3, 0, 7});
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(look.forward(), Vec3{3, 0, 7}.normalized()));
  EXPECT_EQ(fixed.player.get(), &figure);
  // The offset is added along the world axes, not turned by the camera's angle: (3, 0, 7) + (0, 2,
  // -4) = (3, 2, 3).
  EXPECT_TRUE(eng::nearlyEqual(follow.position(), {3, 2, 3}));
  EXPECT_TRUE(eng::nearlyEqual(follow.rotation(), Quat::euler(15, 0, 0)));
  // A later display figure is not followed: the camera keeps the one it bound.
  manager.FakeCharacter = look;
  // Had the camera switched to the new display figure, which stands at the origin, it would end at
  // (0, 2, -4) instead.
  figure.setPosition({-1, 0, 0});
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(follow.position(), {-1, 2, -4}));
}

// The walking view on its own: a rig follows the walker, the view hangs below the rig.
class WalkingViewTest : public testing_support::EngineTest {
 protected:
  WalkingViewTest() {
    eng::input().clear();
    walker.tag = "Player";
    rig.add<eng::CameraRig>().target = walker;
    view.setRotation(Quat::euler(15, 0, 0));
  }
  ~WalkingViewTest() override { eng::input().clear(); }
  // Distance from the view to the point it orbits, walkingView.height above the walker's origin;
  // it shrinks when a wall pulls the view in.
  float reach() const { return eng::distance(walker.position() + Vec3{0, walkingView.height, 0}, view.position()); }
  Object& walker = engine().create("Walker");
  Object& rig = engine().create("Rig");
  // Created as a child of rig, so rig has to stay declared above it: members are initialised in
  // order of declaration.
  Object& view = engine().create("View", &rig);
  WalkingView& walkingView = view.add<WalkingView>();
};

// Dragged upwards or downwards, both orbits go the same way round their targets.
TEST_F(WalkingViewTest, AVerticalDragTiltsItAsTheOrbitCameraIsTilted) {
  Object& orbitCam = engine().create("OrbitCam");
  orbitCam.setRotation(Quat::euler(15, 0, 0));
  auto& orbit = orbitCam.add<MyCameraRotator>();
  orbit.target = walker;
  frames(2);
  for (float drag : {0.3f, -0.3f}) {
    // Read afresh for each drag, because the second one starts from wherever the first left both
    // cameras.
    const float viewHeight = view.position().y, orbitHeight = orbitCam.position().y;
    eng::input().setVirtualAxis("Mouse Y", drag);
    frames(5);
    eng::input().setVirtualAxis("Mouse Y", 0);
    const float viewRose = view.position().y - viewHeight, orbitRose = orbitCam.position().y - orbitHeight;
    EXPECT_GT(std::fabs(orbitRose), 0.1f) << drag;
    // The product is positive only if both cameras rose or both sank; a view that did not move
    // gives 0 and fails.
    EXPECT_GT(viewRose * orbitRose, 0) << "a drag of " << drag << ": the view rose " << viewRose
                                       << " m, the orbit camera " << orbitRose << " m";
  }
}

TEST_F(WalkingViewTest, BackingOutFromAWallItGainsAtMostItsEaseSpeedAFrame) {
  Object& wall = engine().create("Wall");
  wall.setPosition({0, 1, -3});  // 3 m behind the walker, who faces +z
  wall.add<eng::BoxCollider>().size = {6, 6, 0.4f};
  frames(2);
  // Confirms the wall pulled the view in; otherwise there would be no easing out to measure.
  ASSERT_LT(reach(), 3);
  engine().destroy(wall);
  frames(1);
  float last = reach(), mostGained = 0, mostLost = 0;
  int easing = 0;
  for (int f = 0; f < 120; ++f) {
    frames(1);
    const float now = reach();
    mostGained = std::max(mostGained, now - last);
    mostLost = std::max(mostLost, last - now);
    // Counts the frames that gained more than a tenth of a millimetre. A view that jumped straight
    // back would count one at most, while the check below asks for more than 30.
    easing += now > last + 1e-4f;
    last = now;
  }
  // A frame lasts 1/60 s, so this is the furthest the ease speed can carry the view in one; the
  // small extra allows for rounding.
  EXPECT_LE(mostGained, walkingView.easeOutSpeed / 60 + 1e-4f);
  EXPECT_LT(mostLost, 1e-4f);
  EXPECT_GT(easing, 30) << "it eased out over many frames";
  EXPECT_NEAR(last, 6.7f, 1e-3f) << "back at the wanted distance";
}

}  // namespace
