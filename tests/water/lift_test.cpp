// The slide lift: trips, doors and the cabin camera, alone and in the ticket ride.
#include "water/tower_park.h"

namespace water_test {
namespace {

using eng::nearlyEqual;

// A cabin on its own: no park manager, so an arrival has nobody to put out (an error line).
class LiftAlone : public testing_support::EngineTest {
 protected:
  LiftAlone() {
    cabin.setPosition({3, 1, -2});
    cabin.setRotation(eng::Quat::euler(-90, 0, 0));
    lift.time = 2;
    lift.UpAmount = 7.5f;
    lift.easeType = eng::Ease::EaseInOutQuad;
    front.add<eng::Animator>();
    back.add<eng::Animator>();
    lift.FrontDoor = front;
    lift.BackDoor = back;
    lift.LiftCam = cam;
  }
  bool door(Object& d, const char* param) { return d.get<eng::Animator>()->getBool(param); }
  bool touched(Object& d, const char* param) { return d.get<eng::Animator>()->hasParam(param); }

  Object& cabin = engine().create("Cabin");
  LiftScript& lift = cabin.add<LiftScript>();
  Object& front = engine().create("Front", &cabin);
  Object& back = engine().create("Back", &cabin);
  Object& cam = engine().create("Cam", &cabin);
};

TEST_F(LiftAlone, TripUpThenDownReturnsTheCabinExactly) {
  const Vec3 start = cabin.position();
  lift.LiftUPFunction();
  seconds(1);
  EXPECT_GT(cabin.position().y, start.y + 0.5f);
  EXPECT_LT(cabin.position().y, start.y + 7.0f);
  seconds(1.2f);
  EXPECT_TRUE(nearlyEqual(cabin.position(), start + Vec3{0, 7.5f, 0}));
  lift.LiftDown();
  seconds(2.2f);
  EXPECT_TRUE(nearlyEqual(cabin.position(), start, 1e-5f)) << cabin.position().y;
}

TEST_F(LiftAlone, ArrivalOpensTheBackDoorAndTheTripDownClosesItAtItsStart) {
  lift.LiftUPFunction();
  EXPECT_FALSE(touched(front, "Opendoor"));  // the start of a trip leaves the front door alone
  seconds(2.2f);
  EXPECT_TRUE(door(back, "Openbackdoor"));
  EXPECT_TRUE(touched(front, "Opendoor"));
  EXPECT_FALSE(door(front, "Opendoor"));
  EXPECT_FALSE(cam.activeSelf());

  lift.OpenFrontDoor();
  lift.LiftDown();
  EXPECT_FALSE(door(back, "Openbackdoor"));
  EXPECT_TRUE(door(front, "Opendoor"));
  EXPECT_EQ(eng::log::count("HERE"), 1u);
  seconds(2.2f);
  EXPECT_TRUE(door(front, "Opendoor"));  // arriving below does nothing to the doors
}

TEST_F(LiftAlone, DoorOperationsAndTheCabinCamera) {
  lift.closeFrontDoor();
  EXPECT_TRUE(cam.activeSelf());
  EXPECT_FALSE(door(front, "Opendoor"));
  lift.OpenBackDoor();
  EXPECT_TRUE(door(back, "Openbackdoor"));
  lift.closeBackDoor();
  EXPECT_FALSE(door(back, "Openbackdoor"));
  EXPECT_TRUE(lift.call("HideExitPoint"));
  EXPECT_TRUE(nearlyEqual(cabin.position(), {3, 1, -2}));
}

TEST_F(LiftAlone, ADoorWithoutAnimatorIsAnErrorAndTheTripStillRuns) {
  lift.BackDoor = engine().create("BareDoor");
  lift.LiftUPFunction();
  seconds(2.2f);
  lift.LiftDown();
  EXPECT_TRUE(eng::log::contains("HERE"));
  seconds(2.2f);
  EXPECT_TRUE(nearlyEqual(cabin.position(), Vec3{3, 1, -2}, 1e-5f));
}

// A second trip added to the first would leave the cabin a tower's height out of place for
// the rest of the visit, and its slide out of reach.
TEST_F(LiftAlone, OnlyACabinAtTheBottomGoesUpAndOnlyOneAtTheTopGoesDown) {
  const Vec3 bottom = cabin.position(), top = bottom + Vec3{0, 7.5f, 0};
  lift.LiftDown();  // at the bottom
  EXPECT_EQ(eng::log::count("HERE"), 0u);
  seconds(2.2f);
  EXPECT_TRUE(nearlyEqual(cabin.position(), bottom));
  EXPECT_STREQ(lift.stand(), "bottom");

  lift.LiftUPFunction();
  lift.LiftUPFunction();  // the same frame: one trip
  seconds(1);
  EXPECT_STREQ(lift.stand(), "moving");
  lift.LiftDown();  // on the way up
  lift.LiftFunction(cam);
  seconds(1.2f);
  EXPECT_TRUE(nearlyEqual(cabin.position(), top, 1e-5f)) << cabin.position().y;
  EXPECT_STREQ(lift.stand(), "top");
  EXPECT_EQ(eng::log::count("HERE"), 0u);

  lift.LiftUPFunction();  // already up
  lift.LiftDown();
  lift.LiftDown();
  EXPECT_EQ(eng::log::count("HERE"), 1u);
  seconds(2.2f);
  EXPECT_TRUE(nearlyEqual(cabin.position(), bottom, 1e-5f)) << cabin.position().y;
}

class LiftInPark : public TowerPark {};

TEST_F(LiftInPark, TicketTripPutsTheCharacterOutAtTheTopAfterTheTripTime) {
  load({.liftTime = 2, .cash = 50});
  const Vec3 start = lift().position();
  walkTo({0, 0, -0.8f});  // into the cabin's doorway: its trigger opens the front door
  EXPECT_TRUE(doorBool("FrontDoor", "Opendoor"));
  assignSlideTicket(30);
  gm().BuyTicket();
  EXPECT_EQ(cash(), 20);
  EXPECT_FALSE(walker().activeSelf());
  ASSERT_NE(figure(), nullptr);
  EXPECT_EQ(figure()->parent(), lift().find("YoungBoyGirlSittingPos"));

  seconds(1.0f);
  EXPECT_NEAR(figure()->position().y, 5.5f, 0.3f);  // riding up in the seat
  EXPECT_TRUE(doorBool("FrontDoor", "Opendoor"));   // a ticket trip travels with the door open
  seconds(0.9f);
  EXPECT_FALSE(walker().activeSelf());
  seconds(0.2f);
  EXPECT_TRUE(walker().activeSelf());
  EXPECT_TRUE(nearlyEqual(walker().position(), {0, 10, 2}, 1e-3f));
  EXPECT_FALSE(figure()->activeSelf());
  EXPECT_FALSE(doorBool("FrontDoor", "Opendoor"));
  EXPECT_FALSE(doorBool("BackDoor", "Openbackdoor"));  // opened on arrival, closed as it starts down
  EXPECT_EQ(eng::log::count("HERE"), 1u);

  seconds(2.2f);
  EXPECT_TRUE(nearlyEqual(lift().position(), start, 1e-5f));
}

TEST_F(LiftInPark, PausingStopsTheCabinInMidTrip) {
  load({.liftTime = 2, .cash = 50});
  assignSlideTicket(30);
  gm().BuyTicket();
  seconds(1.0f);
  const float y = lift().position().y;
  gm().PauseGame();
  seconds(5);
  EXPECT_FLOAT_EQ(lift().position().y, y);
  EXPECT_FALSE(walker().activeSelf());
  gm().Resume();
  seconds(0.9f);
  EXPECT_FALSE(walker().activeSelf());
  seconds(0.2f);
  EXPECT_TRUE(walker().activeSelf());
}

TEST_F(LiftInPark, WalkInTripAndTheCabinZoneActsOnce) {
  load();
  const Vec3 start = lift().position();
  walkTo({0, 0, -4});  // the zone in front
  EXPECT_TRUE(doorBool("FrontDoor", "Opendoor"));
  walkTo({0, 0, -0.8f});  // the doorway, where the ticket zone hands over the slide
  assignSlideTicket(30);
  walkTo({0, 0, 0.5f});  // the zone inside
  Object* cabinZone = lift().find("CabinZone");
  EXPECT_FALSE(cabinZone->activeSelf());
  EXPECT_FALSE(doorBool("FrontDoor", "Opendoor"));
  EXPECT_TRUE(lift().find("LiftCam")->activeSelf());

  seconds(2.2f);  // arrival: out at the top, and the cabin goes down again
  EXPECT_TRUE(nearlyEqual(walker().position(), {0, 10, 2}, 1e-3f));
  EXPECT_FALSE(lift().find("LiftCam")->activeSelf());
  seconds(2.2f);
  EXPECT_TRUE(nearlyEqual(lift().position(), start, 1e-5f));

  walkTo(kAway);
  walkTo({0, 0, 0.5f});
  seconds(3);
  EXPECT_TRUE(nearlyEqual(lift().position(), start, 1e-5f));
  EXPECT_FALSE(cabinZone->activeSelf());
}

TEST_F(LiftInPark, TheExitZoneSendsDownOnlyACabinThatIsUp) {
  load();
  const Vec3 start = lift().position();
  walkTo({4, 0, 0});
  EXPECT_EQ(eng::log::count("HERE"), 0u);
  seconds(2.2f);
  EXPECT_TRUE(nearlyEqual(lift().position(), start, 1e-5f));

  walkTo(kAway);
  liftScript().LiftUPFunction();
  seconds(2.2f);
  walkTo({4, 10, 0});  // the zone rode up with the cabin
  EXPECT_EQ(eng::log::count("HERE"), 1u);
  seconds(2.2f);
  EXPECT_TRUE(nearlyEqual(lift().position(), start, 1e-5f));
}

}  // namespace
}  // namespace water_test
