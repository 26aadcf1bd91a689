// The chase camera.
#include "characters/SmoothFollow.h"

#include "engine/engine.h"
#include "support/fixtures.h"

namespace {

using eng::Quat;
using eng::Vec3;

class SmoothFollowTest : public testing_support::EngineTest {
 protected:
  SmoothFollowTest() {
    cam.setPosition({1, 2, 3});
    cam.setRotation(Quat::euler(10, 20, 0));
    target.setPosition({5, 1, -4});
    target.setRotation(Quat::euler(0, 90, 0));
  }
  // Where the camera stands when it trails the target at `yaw` with its height at `camHeight`.
  Vec3 trailing(float yaw, float camHeight) const {
    Vec3 p = target.position() - (Quat::euler(follow.heightRatio, yaw, 0) * Vec3::forward()) * follow.distance;
    p.y = camHeight;
    return p;
  }
  eng::Object& cam = engine().create("Cam");
  SmoothFollow& follow = cam.add<SmoothFollow>();
  eng::Object& target = engine().create("Target");
};

TEST_F(SmoothFollowTest, WithoutATargetTheCameraIsLeftAlone) {
  frames(30);
  EXPECT_TRUE(eng::nearlyEqual(cam.position(), {1, 2, 3}));
  EXPECT_TRUE(eng::nearlyEqual(cam.rotation(), Quat::euler(10, 20, 0)));
}

TEST_F(SmoothFollowTest, DampingTimesFrameTimeOfOneOrMoreSnapsInOneFrame) {
  follow.target = target;
  follow.rotationDamping = 60;  // × 1/60 s = 1
  follow.heightDamping = 120;
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(cam.position(), trailing(90, 1 + follow.height), 1e-3f)) << cam.position().x;
  const Vec3 look = (target.position() - cam.position()).normalized();
  EXPECT_TRUE(eng::nearlyEqual(cam.forward(), look, 1e-3f));
}

TEST_F(SmoothFollowTest, SmallerDampingMovesPartWayFromTheCamerasOwnPose) {
  cam.setRotation(Quat::identity());
  follow.target = target;
  follow.rotationDamping = 30;  // half of the way in one frame
  follow.heightDamping = 30;
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(cam.position(), trailing(45, eng::lerpf(2, 1 + follow.height, 0.5f)), 1e-3f));
}

// The yaw moves by the rotation damping and the height by the height damping, never the other
// way round: a quarter of the way round, three quarters of the way up.
TEST_F(SmoothFollowTest, TheYawAndTheHeightEachFollowTheirOwnDamping) {
  cam.setRotation(Quat::identity());
  follow.target = target;
  follow.rotationDamping = 15;  // x 1/60 s: a quarter
  follow.heightDamping = 45;    // three quarters
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(cam.position(), trailing(22.5f, eng::lerpf(2, 1 + follow.height, 0.75f)), 1e-3f))
      << cam.position().x << " " << cam.position().y << " " << cam.position().z;
}

}  // namespace
