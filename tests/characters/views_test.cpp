// Which camera is seen in the park, the view button's round of viewpoints, and the walking
// view's orbit, zoom and pull-in.
#include <gtest/gtest.h>

#include <string>

#include "characters/MouseLook.h"
#include "characters/WalkingView.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "support/park.h"
#include "support/fields.h"
#include "support/fixtures.h"

namespace {

using eng::Object;
using eng::Vec3;
using testing_support::Fields;

// Drives the running park through button presses, key taps, axes and stepped frames, then checks
// which camera has the screen or where one stands. Each press or tap is followed by frames before
// the result is read, so the views get updates in which to act on it. Input is held outside the
// fixture and must be emptied after a test, or a held axis would carry on into the next.
class ParkViews : public testing_support::RealParkTest {
 protected:
  ~ParkViews() override { eng::input().clear(); }
  // Gives a readable word when no camera has the screen, so the comparison fails with a message
  // instead of following a null pointer.
  std::string seen() {
    eng::Camera* c = eng::screenCamera(engine());
    return c ? c->object().name : "nothing";
  }
  Object& walker() { return *gm->SelectedCharacter; }
};

TEST_F(ParkViews, TheViewButtonAndVGoRoundTheViewpointsAndBackToTheWalkingView) {
  EXPECT_EQ(seen(), "PlayerView");
  // The viewpoint behind the seated figure is offered on a ride (tests/park/riding_faults_test.cpp).
  const char* round[] = {"FairOrbitCam", "TopspinWatchCam", "FreeLookCam", "PlayerView"};
  for (const char* view : round) {
    ASSERT_TRUE(testing_support::press("ViewButton"));
    frames(1);
    EXPECT_EQ(seen(), view);
  }
  eng::input().tap("V");
  frames(2);
  EXPECT_EQ(seen(), "FairOrbitCam");
  Object* free = engine().find("ParkMotion")->find("FreeLookCam");
  ASSERT_NE(free, nullptr);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(testing_support::press("ViewButton"));
  frames(1);
  EXPECT_EQ(seen(), "FreeLookCam");
  EXPECT_TRUE(free->get<MouseLook>()->freeCam) << "looks about while it is the view";
  ASSERT_TRUE(testing_support::press("ViewButton"));
  frames(1);
  EXPECT_FALSE(free->get<MouseLook>()->freeCam);
  EXPECT_EQ(seen(), "PlayerView");
}

TEST_F(ParkViews, AViewpointThatStartsBelowTheHorizonKeepsItsPitch) {
  Object* orbit = engine().find("ParkMotion")->find("FairOrbitCam");
  ASSERT_NE(orbit, nullptr);
  // The same turn can be written as -10 or 350 degrees. The check below wants the signed form, so
  // a pitch read back as 350 fails.
  orbit->setRotation(eng::Quat::euler(-10, 0, 0));
  ASSERT_TRUE(testing_support::press("ViewButton"));
  frames(2);
  EXPECT_NEAR(Fields(*orbit->get<MyCameraRotator>())["y"], -10, 1e-3);
}

TEST_F(ParkViews, ALiftShowsItsCameraWhileItRisesThenTheWalkingViewAgain) {
  eng::store().setInt("Cash", 500);
  // The walker's collider on the doorway's, as the program's walk puts it.
  Object& lift = *engine().find("Lift2");
  const Object& w = walker();
  // Subtracts the offset from the walker's origin to its collider's centre, so that the two
  // centres meet. With a collider centred 1 above the origin, the origin goes 1 below the lift's
  // centre.
  walker().setPosition(lift.toWorld(lift.get<eng::BoxCollider>()->center) -
                       (w.toWorld(w.get<eng::BoxCollider>()->center) - w.position()));
  frames(3);
  ASSERT_TRUE(testing_support::press("BuyTicketButton"));
  frames(2);
  EXPECT_EQ(seen(), "LiftCam");
  seconds(6);
  EXPECT_EQ(seen(), "PlayerView") << "put out on the top deck";
}

// The walking view orbits behind the walker; a drag turns it, and a moment after the drag it
// is back behind; the wheel zooms within limits; a wall between pulls it in front of the wall.
TEST_F(ParkViews, TheWalkingViewOrbitsZoomsAndKeepsInFrontOfSolids) {
  Object& view = *engine().find("PlayerView");
  auto& orbit = *view.get<WalkingView>();
  walker().setPosition({60, 0, 4});
  walker().setRotation(eng::Quat::euler(0, 90, 0));
  seconds(3);
  const Vec3 aim = walker().find("CameraTarget")->position();
  Vec3 behind = aim - view.position();
  // The aim lies ahead of the camera along +x, so aim minus camera is positive there. More than 5
  // of the 6.7 distance must lie on that axis.
  EXPECT_GT(behind.x, 5) << "behind the walker, who faces +x";
  EXPECT_NEAR(eng::distance(aim, view.position()), 6.7f, 0.05f);

  eng::input().setVirtualAxis("Mouse X", 0.5f);
  frames(10);
  // The axis holds its value until it is set again, so this line is what ends the drag.
  eng::input().setVirtualAxis("Mouse X", 0);
  EXPECT_GT(std::abs(Fields(orbit)["x"]), 45) << "turned round the walker";
  seconds(4);
  // Compared exactly: the easing has to finish at 0, not merely come near it.
  EXPECT_EQ(Fields(orbit)["x"], 0) << "eased back behind";

  for (int i = 0; i < 20; ++i) {
    eng::input().nudgeAxis("Mouse ScrollWheel", 1);
    frames(1);
  }
  // The target's position is read afresh, since the walker may have shifted since aim was copied.
  EXPECT_NEAR(eng::distance(walker().find("CameraTarget")->position(), view.position()), orbit.distanceMin, 0.05f);
  for (int i = 0; i < 40; ++i) {
    eng::input().nudgeAxis("Mouse ScrollWheel", -1);
    frames(1);
  }
  seconds(3);
  EXPECT_NEAR(eng::distance(walker().find("CameraTarget")->position(), view.position()), orbit.distanceMax, 0.05f);

  // A wall 3 m behind the walker.
  Object& wall = engine().create("TestWall");
  wall.setPosition(walker().position() + Vec3{-3, 2, 0});
  wall.add<eng::BoxCollider>().size = {0.4f, 6, 6};
  seconds(0.5f);
  const float d = eng::distance(walker().find("CameraTarget")->position(), view.position());
  // The wall is centred 3 behind and is 0.4 thick, so its near face is at 3 - 0.2 = 2.8; with the
  // tolerance the limit is 2.85.
  EXPECT_LT(d, 3 - 0.2f + 0.05f) << "in front of the wall";
  engine().destroy(wall);
  seconds(4);
  EXPECT_NEAR(eng::distance(walker().find("CameraTarget")->position(), view.position()), orbit.distanceMax, 0.05f)
      << "eased back out";
}

}  // namespace
