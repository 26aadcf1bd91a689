// The attractions of the real park: every zone, its ticket and its ride, reached by walking in.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "ads/Lovin_Kestrix.h"
#include "content/pictures.h"
#include "content/prices.h"
#include "content/scenes.h"
#include "content/water.h"
#include "engine/render.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "support/park.h"
#include "park/ride_kinds.h"
#include "rides/AnimalScript.h"
#include "rides/DataScript.h"
#include "support/fixtures.h"

namespace {

using testing_support::isActive;
using testing_support::labelText;
using testing_support::press;

// Plays the park's attractions from the outside: a test puts the walking character on a zone,
// presses the buttons that appear, and checks the store, the labels, the log and the scene.
// Boarding switches the walker off and seats gm->FakeCharacter in its place; leaving swaps them
// back. Physics reports the contact only in later steps, so frames must pass between walking in
// and pressing. A test that loads the park again must point gm at the new manager before it uses
// walker() or walkInto().
class ParkAttractions : public testing_support::RealParkTest {
 protected:
  eng::Object& walker() { return *gm->SelectedCharacter; }
  // Walks the character into the zone's volume; the next physics steps bring the contact.
  void walkInto(const std::string& zone) {
    eng::Object* z = engine().find(zone);
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_NE(z, nullptr) << zone;
    // The walker's volume is put on the zone's volume (a lift cabin's doorway sits off its origin).
    eng::Object& w = walker();
    auto* zc = z->get<eng::BoxCollider>();
    auto* wc = w.get<eng::BoxCollider>();
    // The bracket is the offset from the walker's origin to the centre of its volume. With the
    // zone's centre at (5, 1, 0) and the walker's centre 1 above its origin, the origin goes to
    // (5, 0, 0) and the two centres meet. If either has no box, the walker is put half a unit
    // above the zone's origin.
    if (zc && wc)
      w.setPosition(z->toWorld(zc->center) - (w.toWorld(wc->center) - w.position()));
    else
      w.setPosition(z->position() + eng::Vec3{0, 0.5f, 0});
    frames(3);
  }
  // Gives the next walkInto the same starting spot whichever ride came before; the three frames
  // let physics notice that the character has gone.
  void walkAway() {
    walker().setPosition({0, 0, -100});
    frames(3);
  }
};

TEST_F(ParkAttractions, EveryZoneOpensItsTicketAndEveryRideCanBeBoardedAndLeft) {
  struct Case {
    const char* zone;
    const char* kind;
  };
  const Case cases[] = {
      {"Swing1Zone", "Swing"},      {"Swing8Zone", "Swing"},        {"SwingCorselZone", "SwingCorsel"},
      {"ElephantZone", "Elephant"}, {"HorseZone", "Horse"},         {"CarZone", "Car"},
      {"BoatZone", "Boat"},         {"BumperCarZone", "BumperCar"},
  };
  eng::store().setInt("Cash", 1000);
  // The expected balance is counted alongside the store, so a ticket charged twice or not at all
  // shows up at the ride concerned.
  int cash = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    walkInto(c.zone);
    EXPECT_TRUE(isActive("TicketBoxDialouge"));
    const int price = content::prices::ticket(c.kind);
    ASSERT_GT(price, 0) << "every kind has a ticket in the price table";
    EXPECT_EQ(labelText("PriceText"), "-" + std::to_string(price));
    EXPECT_EQ(gm->currentObjectName(), c.kind);
    ASSERT_TRUE(press("BuyTicketButton"));
    cash -= price;
    EXPECT_EQ(eng::store().getInt("Cash", 0), cash);
    EXPECT_EQ(labelText("CoinText"), std::to_string(cash)) << "the park's balance shows what is left";
    EXPECT_TRUE(gm->FakeCharacter->activeSelf());
    EXPECT_TRUE(gm->FakeCharacter->parent() != nullptr);
    // Walker and seated figure are never both active here: the ticket turns one off and the other
    // on, and the exit reverses it.
    EXPECT_FALSE(walker().activeSelf());
    frames(30);
    ASSERT_TRUE(press("ExitButton"));
    frames(3);
    EXPECT_TRUE(walker().activeSelf());
    EXPECT_FALSE(gm->FakeCharacter->activeSelf());
    EXPECT_FALSE(isActive("TicketBoxDialouge")) << "the exit point lies outside the zone";
    walkAway();
  }
  // Without this check an empty log would let the loop below pass without having looked at
  // anything.
  EXPECT_FALSE(eng::log::lines().empty());
  for (const auto& line : eng::log::lines()) EXPECT_NE(line.level, eng::LogLevel::Error) << eng::log::format(line);
}

TEST_F(ParkAttractions, TheSwingsCarryRidersAndTheSharedCameraMountsOnTheSeat) {
  EXPECT_EQ(gm->SwingCharacters.size(), 4u);
  // Clones carry the template's name with "(Clone)" added, so this path finds a rider that was
  // placed on the seat at run time.
  EXPECT_NE(engine().find("Swing1")->find("Arm/RiderSeat0/SwingRider0(Clone)"), nullptr);
  walkInto("Swing3Zone");
  press("WatchVideoTicketButton");
  frames(40);
  // There is one camera for the swings, so its parent tells which swing has it. Riding Swing3 must
  // hang it under that swing's own SeatView.
  EXPECT_EQ(gm->SwingsCamera->parent(), engine().find("Swing3")->find("Arm/SeatView"));
  EXPECT_TRUE(gm->SwingsCamera->activeInHierarchy());
}

TEST_F(ParkAttractions, TheCarCollectsATrackCoinAndTheCoinComesBack) {
  // Exactly the fare: 25 - 25 leaves 0, and the coin then makes it 1, so the two amounts cannot be
  // confused.
  eng::store().setInt("Cash", 25);
  walkInto("CarZone");
  press("BuyTicketButton");
  EXPECT_EQ(eng::store().getInt("Cash", -1), 0);
  eng::Object* coin = engine().find("CarCoin0");
  ASSERT_NE(coin, nullptr);
  // Both the virtual and the plain axis are pushed, and both must be let go below, or the car
  // would drive on during the wait.
  eng::input().setVirtualAxis("Vertical", 1);
  eng::input().setAxis("Vertical", 1);
  seconds(1.2f);
  eng::input().setVirtualAxis("Vertical", 0);
  eng::input().setAxis("Vertical", 0);
  EXPECT_EQ(eng::store().getInt("Cash", -1), 1);
  EXPECT_EQ(eng::log::count("COIN"), 1u);
  // A collected coin only stops being drawn; its object stays, which is why the same pointer can
  // be asked again after the wait.
  EXPECT_FALSE(coin->get<eng::MeshRenderer>()->enabled());
  seconds(2.2f);
  EXPECT_TRUE(coin->get<eng::MeshRenderer>()->enabled());
  // Taken after more than two seconds without throttle, so the comparison below shows whether
  // leaving the ride moves the car.
  const eng::Vec3 stopped = engine().find("Car")->position();
  press("ExitButton");
  frames(2);
  EXPECT_TRUE(eng::nearlyEqual(engine().find("Car")->position(), stopped));
  EXPECT_FALSE(engine().find("Car")->get<eng::VehicleController>()->canControl);
}

TEST_F(ParkAttractions, TheArenaOpensAtItsEntranceAndTheBumperCarsFightFreshOpponents) {
  // The hall a player sees from outside stands from the start, its sign with a face; the
  // entrance switches on what the arena holds for a ride.
  ASSERT_TRUE(isActive("BumperArenaHall"));
  const eng::Object& hall = *engine().find("BumperArenaHall");
  for (const char* part : {"Floor", "Canopy", "BoardingPad"}) EXPECT_NE(hall.find(part), nullptr) << part;
  // Only x and z are compared: the pad must lie under the zone, whatever their heights.
  const eng::Vec3 pad = hall.find("BoardingPad")->position(), zone = engine().find("BumperCarZone")->position();
  EXPECT_NEAR(pad.x, zone.x, 1e-3f);
  EXPECT_NEAR(pad.z, zone.z, 1e-3f);
  const auto* car = engine().find("BumperCarZone")->get<DataScript>()->_attractionObject.get();
  ASSERT_NE(car, nullptr);
  EXPECT_LT(eng::distance(zone, car->position()), 0.5f) << "the car comes out on the pad";
  EXPECT_EQ(engine().find("ArenaSign")->get<eng::MeshRenderer>()->material->mainTexture,
            content::bumperCarSignPicture());
  EXPECT_FALSE(isActive("BumperArena"));
  // The arena's contents are off until this contact, so the entrance has to come before the
  // bumper-car zone.
  walkInto("ArenaEntrance");
  EXPECT_TRUE(isActive("BumperArena"));
  // The second round shows that the first was cleared up: four opponents again, not eight, and the
  // same four names active.
  for (int round = 0; round < 2; ++round) {
    walkInto("BumperCarZone");
    press("WatchVideoTicketButton");
    frames(40);
    EXPECT_TRUE(isActive("BumperCar"));
    EXPECT_EQ(gm->spawnedAiCars().size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(isActive("AiBumperCar" + std::to_string(i) + "(Clone)"));
    press("ExitButton");
    frames(2);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(isActive("AiBumperCar" + std::to_string(i) + "(Clone)"));
    EXPECT_FALSE(isActive("BumperCar"));
    // Leaves the zone so that the next round enters it anew.
    walkAway();
  }
}

// A misspelt kind would board with the common steps only and exit with none of its own.
TEST_F(ParkAttractions, EveryBoardingZoneNamesAKindOfTheRideTableAndEveryKindHasAZone) {
  // Holds views, not copies, of the names kept by the zones and so relies on the zones outliving
  // it. Passing a temporary string to check would leave a dangling view here.
  std::set<std::string_view> named;
  auto check = [&](const eng::Object& zone, const std::string& kind) {
    EXPECT_NE(park::rideKind(kind), nullptr) << zone.name << " names the kind \"" << kind << "\"";
    named.insert(kind);
  };
  for (DataScript* zone : engine().findAll<DataScript>(true)) check(zone->object(), zone->curentObjectName);
  for (AnimalScript* zone : engine().findAll<AnimalScript>(true)) check(zone->object(), zone->AnimalName);
  // The other direction: the lambda catches a zone whose kind is not in the table, this loop a
  // kind that no zone names.
  for (const park::RideKind& k : park::rideKinds()) EXPECT_TRUE(named.count(k.name)) << "no zone boards " << k.name;
}

TEST_F(ParkAttractions, EachLiftCabinIsItsSlidesBoardingZone) {
  for (int no = 1; no <= 3; ++no) {
    SCOPED_TRACE(no);
    const std::string n = std::to_string(no);
    eng::Object* lift = engine().find("Lift" + n);
    ASSERT_NE(lift, nullptr);
    auto* zone = lift->get<DataScript>();
    ASSERT_NE(zone, nullptr) << "the cabin is the slide's boarding zone";
    // The kind is written with a space, "Slide 2", while the object is "Lift2" without one.
    EXPECT_EQ(zone->curentObjectName, "Slide " + n);
    // The cabin is both the zone and the thing ridden, so the zone points back at its own object.
    EXPECT_EQ(zone->_attractionObject.get(), lift);
    EXPECT_EQ(zone->PlayerExitPosition.get(), lift->find("ExitPoint"));
    EXPECT_EQ(zone->FakeCharacterPosition.get(), lift->find("PlayerSittingPos"));
  }
  walkInto("Lift2");
  EXPECT_EQ(labelText("PriceText"), "-" + std::to_string(content::prices::ticket("Slide 2")));
  press("WatchVideoTicketButton");
  frames(40);
  EXPECT_FALSE(isActive("ExitButton"));
  // The zone's FakeCharacterPosition is PlayerSittingPos, yet character 0 is seated at
  // KidsSittingPosition: the seat depends on who rides.
  EXPECT_EQ(gm->FakeCharacter->parent(), engine().find("Lift2")->find("KidsSittingPosition"))
      << "character 0 is the kid";
  // Nothing is pressed to get out, as the exit button is hidden on the lift; six seconds are
  // enough for it to arrive and let the walker out.
  seconds(6);
  EXPECT_TRUE(walker().activeSelf()) << "the lift's arrival puts the walker out at the top";
  EXPECT_NEAR(walker().position().y, content::water::kTowerHeight, 0.1f) << "put out at the top of the tower";
}

TEST_F(ParkAttractions, TheFreeCoinsButtonPaysAHundred) {
  press("FreeCoinsButton");
  // The reward is given forty frames to arrive before the balance is read.
  frames(40);
  EXPECT_EQ(eng::store().getInt("Cash", -1), content::prices::kParkVideoCoins);
  EXPECT_EQ(labelText("CoinText"), std::to_string(content::prices::kParkVideoCoins));
}

TEST_F(ParkAttractions, TheRewardHoldersSurviveAParkReloadOnceEach) {
  EXPECT_EQ(eng::appLovin().listener, "Lovin_Kestrix");
  // This load is carried out during the frames that follow, not in the call.
  engine().loadScene("Level1");
  frames(3);
  // Exactly one of each: none would mean the holder was lost with the old scene, two that the new
  // scene added its own beside the survivor.
  EXPECT_EQ(engine().findAll<Data_Kestrix>(true).size(), 1u);
  EXPECT_EQ(engine().findAll<Lovin_Kestrix>(true).size(), 1u);
  // Set by hand because no video button was pressed. The payment is checked right after the
  // delivery with no frame between, and the sum expected is the price table's constant, not the 10
  // in the message.
  Data_Kestrix::VideoType = 2;
  eng::appLovin().deliver("REWARDAPPROVEDINFO|10|coins");
  EXPECT_EQ(eng::store().getInt("Cash", -1), content::prices::kParkVideoCoins);
}

TEST_F(ParkAttractions, TheFreeDriveCarIsTakenAndLeftWithItsButton) {
  walkInto("FreeCar");
  ASSERT_TRUE(isActive("CarEnterButton"));
  ASSERT_TRUE(press("CarEnterButton"));
  eng::Object* car = engine().find("FreeCar");
  EXPECT_TRUE(car->get<eng::VehicleController>()->canControl);
  EXPECT_FALSE(walker().activeSelf());
  EXPECT_TRUE(isActive("CarControls"));
  EXPECT_EQ(engine().find("VehicleCamera")->get<eng::VehicleCamera>()->target.get(), car);
  EXPECT_TRUE(gm->FakeCharacter->activeSelf());
  EXPECT_EQ(gm->FakeCharacter->parent(), car->find("DriverSeat"));
  frames(5);
  EXPECT_TRUE(isActive("CarEnterButton")) << "the button stays while driving";
  // The same button gets the driver out, so what it does depends on whether the car is being
  // driven.
  ASSERT_TRUE(press("CarEnterButton"));
  frames(3);
  EXPECT_FALSE(car->get<eng::VehicleController>()->canControl);
  EXPECT_TRUE(walker().activeSelf());
  // The car has not moved, so the walker is expected at the marker FreeCarSide; the next test
  // covers a car that has been moved.
  EXPECT_TRUE(eng::nearlyEqual(walker().position(), engine().find("FreeCarSide")->position()));
  EXPECT_FALSE(isActive("CarEnterButton"));
  EXPECT_FALSE(isActive("VehicleCamera"));
  EXPECT_TRUE(isActive("PlayerContols"));
}

// Driven off and left, the free car lets its driver out beside it where it stands: on its left,
// or on its right when the park's fence is on its left, never beyond the fence.
TEST_F(ParkAttractions, TheFreeCarsDriverGetsOutBesideItOnAClearSide) {
  struct Case {
    const char* what;
    eng::Vec3 carAt;
    float heading;
    eng::Vec3 out;
  };
  // Heading 90 faces +x with +z on the left, so the driver gets out 4 to the left, from z -120 to
  // -116. Heading 270 faces -x with the fence side, -z, on the left, so the 4 go to the right,
  // from -146.5 to -142.5.
  const Case cases[] = {
      {"in the open, heading east", {70, 0, -120}, 90, {70, 0, -116}},
      {"along the south fence, heading west", {60, 0, -146.5f}, 270, {60, 0, -142.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().loadScene("Level1");
    frames(3);
    // The load replaced the manager, and walkInto finds the walker through gm.
    gm = GameManagerScript::instance.get();
    walkInto("FreeCar");
    ASSERT_TRUE(press("CarEnterButton"));
    eng::Object* car = engine().find("FreeCar");
    // The car is moved with its driver already seated, which stands in for driving it there.
    car->setPosition(c.carAt);
    car->setRotation(eng::Quat::euler(0, c.heading, 0));
    frames(2);
    ASSERT_TRUE(press("CarEnterButton"));
    frames(3);
    EXPECT_TRUE(walker().activeSelf());
    EXPECT_LT(eng::distance(walker().position(), c.out), 0.3f)
        << walker().position().x << ", " << walker().position().z;
  }
}

TEST_F(ParkAttractions, TheSeatedFigureGripsTheCarWithItsFamilysRig) {
  // The choice of character is read while the park loads, so it must be stored before loadScene.
  eng::store().setInt("SelectedCharacter", 3);
  eng::store().setInt("Cash", 25);
  engine().loadScene("Level1");
  frames(3);
  gm = GameManagerScript::instance.get();
  walkInto("CarZone");
  press("BuyTicketButton");
  frames(2);
  eng::Object* figure = gm->FakeCharacter.get();
  ASSERT_NE(figure, nullptr);
  auto* rig = figure->getInChildren<IKScriptYoungB_G>(true);
  ASSERT_NE(rig, nullptr);
  EXPECT_TRUE(rig->enabled());
  eng::Object* grip = engine().find("Car")->find("IKPointsYoungBoyGirl/LeftHand");
  // leftPoint is static, shared by the whole class: boarding must aim it at this car's grip.
  EXPECT_EQ(IKScriptYoungB_G::leftPoint.get(), grip);
  const eng::IkGoal& hand = rig->animator->ik(eng::Limb::LeftHand);
  // Weight 1 puts the hand fully on the goal; a lower weight would leave it partly in the animated
  // pose.
  EXPECT_EQ(hand.positionWeight, 1);
  EXPECT_TRUE(eng::nearlyEqual(hand.position, grip->position()));
  press("ExitButton");
  // Checked with no frame between: the exit itself switches the rig off.
  EXPECT_FALSE(rig->enabled());
}

}  // namespace
