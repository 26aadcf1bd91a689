// Coins collected by the drivable car, and the free-drive car's button.
#include <gtest/gtest.h>

#include "characters/IKScript.h"
#include "engine/render.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "support/park.h"
#include "rides/CarEnterScript.h"
#include "rides/CarScript.h"
#include "support/fixtures.h"

namespace {

using testing_support::MiniPark;

// Drives the car scripts by calling their zone handlers directly or by moving the car through the
// physics, then checks coins, cash, effects and the driver's state. A collected coin is hidden by
// switching off its renderer and collider, and it returns after two seconds of play time. The coin
// tests build a MiniPark, a car with a CarScript and coins from coin(), and step time with
// seconds() or frames(). The free-drive test wires up a car with its button, seat and camera, and
// presses the button once to get in and once to get out.
class CarCoins : public testing_support::EngineTest {
 protected:
  eng::Object& coin(const std::string& name, eng::Vec3 at) {
    eng::Object& c = engine().create(name);
    c.tag = "coin";
    c.setPosition(at);
    c.add<eng::MeshRenderer>();
    c.add<eng::BoxCollider>().isZone = true;
    return c;
  }
  // Both parts must be on: a coin with only its renderer back could be seen but not collected.
  static bool shown(const eng::Object& c) {
    return c.get<eng::MeshRenderer>()->enabled() && c.get<eng::BoxCollider>()->enabled();
  }
  size_t effects() {
    size_t n = 0;
    for (auto& o : engine().objects())
      if (!o->doomed() && o->name == "Sparkle(Clone)") ++n;
    return n;
  }
};

TEST_F(CarCoins, TwoCoinsInOneFrameAreEachCreditedAndEachComeBackOnTheirOwn) {
  MiniPark p(engine());
  eng::Object& car = engine().create("Car");
  auto& script = car.add<CarScript>();
  script.coinParticle = engine().createTemplate("Sparkle");
  eng::Object& a = coin("CoinA", {1, 0, 2});
  eng::Object& b = coin("CoinB", {3, 0, 2});
  // Both coins are entered with no frame in between, so the script has to keep a separate timer
  // for each one.
  script.zoneEntered(a);
  script.zoneEntered(b);
  EXPECT_EQ(eng::store().getInt("Cash", 0), 2);
  EXPECT_EQ(eng::log::count("COIN"), 2u);
  EXPECT_EQ(p.coinSource->oneShots.size(), 2u);
  EXPECT_EQ(effects(), 2u);
  EXPECT_FALSE(shown(a));
  EXPECT_FALSE(shown(b));
  EXPECT_TRUE(a.activeSelf()) << "a collected coin stays active, only hidden";

  // CoinC is taken at 1.0 s. At 2.1 s the first two are due and CoinC has waited only 1.1 s; at
  // 3.1 s it has waited 2.1 s and returns too.
  seconds(1.0f);
  eng::Object& c = coin("CoinC", {5, 0, 2});
  script.zoneEntered(c);
  EXPECT_EQ(effects(), 3u);
  seconds(1.1f);
  EXPECT_TRUE(shown(a));
  EXPECT_TRUE(shown(b));
  EXPECT_FALSE(shown(c)) << "the third coin keeps its own 2 seconds";
  EXPECT_EQ(effects(), 1u);
  seconds(1.0f);
  EXPECT_TRUE(shown(c));
  EXPECT_EQ(effects(), 0u);
  EXPECT_EQ(eng::store().getInt("Cash", 0), 3);
}

TEST_F(CarCoins, TheEffectAppearsAUnitAboveTheCoin) {
  MiniPark p(engine());
  eng::Object& car = engine().create("Car");
  auto& script = car.add<CarScript>();
  script.coinParticle = engine().createTemplate("Sparkle");
  // The coin sits at height 0.5 and not at 0, so the expected 1.5 shows that the unit is added to
  // the coin's own height.
  eng::Object& a = coin("CoinA", {1, 0.5f, 2});
  script.zoneEntered(a);
  eng::Object* fx = engine().find("Sparkle(Clone)");
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(eng::nearlyEqual(fx->position(), {1, 1.5f, 2}));
}

TEST_F(CarCoins, ACoinHiddenWhilePausedStaysHiddenUntilPlayResumes) {
  MiniPark p(engine());
  eng::Object& car = engine().create("Car");
  auto& script = car.add<CarScript>();
  eng::Object& a = coin("CoinA", {1, 0, 2});
  script.zoneEntered(a);
  eng::setTimeScale(0);
  // Five seconds would be more than enough for the return if the wait ignored the time scale.
  // After play resumes, 2.1 s bring the coin back.
  seconds(5.0f);
  EXPECT_FALSE(shown(a));
  eng::setTimeScale(1);
  seconds(2.1f);
  EXPECT_TRUE(shown(a));
}

TEST_F(CarCoins, OnlyCoinsAreCollectedAndACarSwitchedOffLeavesItsCoinsHidden) {
  MiniPark p(engine());
  eng::Object& car = engine().create("Car");
  auto& script = car.add<CarScript>();
  script.coinParticle = engine().createTemplate("Sparkle");
  eng::Object& rock = coin("Rock", {0, 0, 0});
  // Tags are compared with case: "Coin" does not match "coin", so this object earns nothing.
  rock.tag = "Coin";
  script.zoneEntered(rock);
  EXPECT_EQ(eng::store().getInt("Cash", 0), 0);
  eng::Object& a = coin("CoinA", {1, 0, 2});
  script.zoneEntered(a);
  // With the car inactive neither the coin's return nor the effect's removal takes place, even
  // after 3 s, because both depend on the car still running.
  car.setActive(false);
  seconds(3.0f);
  EXPECT_FALSE(shown(a));
  EXPECT_EQ(effects(), 1u);
}

TEST_F(CarCoins, TheCarPicksUpCoinsThroughItsOwnZoneWhileDriving) {
  MiniPark p(engine());
  eng::Object& car = engine().create("Car");
  car.add<CarScript>();
  auto& body = car.add<eng::Body>();
  // Kinematic and without gravity, the car moves only when the test sets its position.
  body.kinematic = true;
  body.useGravity = false;
  car.add<eng::BoxCollider>().isZone = true;
  eng::Object& a = coin("CoinA", {0, 0, 4});
  // The car is still 4 units short of the coin, so these frames must earn nothing; the cash that
  // follows can then only come from the move.
  frames(2);
  EXPECT_EQ(eng::store().getInt("Cash", 0), 0);
  car.setPosition({0, 0, 4});
  frames(2);
  EXPECT_EQ(eng::store().getInt("Cash", 0), 1);
  EXPECT_FALSE(shown(a));
}

class FreeDriveCar : public testing_support::EngineTest {};

TEST_F(FreeDriveCar, TheButtonGetsInAndOutAgainAndTheWalkerStandsWhereItShould) {
  MiniPark p(engine());
  eng::Object& cam = engine().create("CarCamera");
  auto& follow = cam.add<eng::VehicleCamera>();
  eng::Object& car = engine().create("FreeCar");
  auto& controller = car.add<eng::VehicleController>();
  auto& enter = car.add<CarEnterScript>();
  eng::Object& button = p.inactive("CarEnterButton");
  // The handler is bound by name, so this string has to match the name under which CarEnterScript
  // offers it.
  button.add<eng::Button>().bind(enter, "EnterInCar");
  enter.CarEnterButton = button;
  eng::Object& seat = engine().create("DriverSeat", &car);
  seat.localPosition = {0.4f, 0.6f, 0};
  eng::Object& stand = engine().create("CarSide");
  stand.setPosition({7, 0, 7});
  enter.fakecharacterPositin = seat;
  enter.PlayerPositionTrans = stand;
  // The car's own target set for the older figure (MiniPark's character 5).
  eng::Object& sets = engine().create("IKPoints", &car);
  auto& points = sets.add<IKPoints>();
  points.leftPoint = engine().create("LeftHand", &sets);
  points.rightPoint = engine().create("RightHand", &sets);
  points.LeftFootPoint = engine().create("LeftFoot", &sets);
  points.RightFootPoint = engine().create("RightFoot", &sets);
  // The set starts switched off, so getting in has to hand these points to the rig.
  points.setEnabled(false);
  // The stand is given no rotation of its own, so a turn of 45 degrees tells a kept facing from
  // one reset or copied from the stand.
  const eng::Quat facing = eng::Quat::euler(0, 45, 0);
  p.walker->setRotation(facing);

  enter.zoneEntered(*p.walker);
  EXPECT_TRUE(button.activeSelf());
  ASSERT_TRUE(testing_support::press("CarEnterButton"));
  EXPECT_TRUE(eng::log::contains("True"));
  EXPECT_TRUE(controller.canControl);
  EXPECT_EQ(follow.target.get(), &car);
  EXPECT_TRUE(p.figure->activeSelf());
  EXPECT_EQ(p.figure->parent(), &seat);
  EXPECT_TRUE(eng::nearlyEqual(p.figure->position(), seat.position()));
  EXPECT_TRUE(p.figure->get<IKScript>()->enabled());
  // The rig's points are static, so there is one set for the whole program and it must be this
  // car's while the walker drives it.
  EXPECT_EQ(IKScript::leftPoint, points.leftPoint) << "the rig holds this car's own points";
  EXPECT_EQ(IKScript::RightFootPoint, points.RightFootPoint);
  EXPECT_EQ(p.figureAnim->controller, p.gm->DrivingAnimController);

  // The same button toggles: the first press logged "True" and got in, this one logs "False" and
  // gets out.
  ASSERT_TRUE(testing_support::press("CarEnterButton"));
  EXPECT_TRUE(eng::log::contains("False"));
  EXPECT_FALSE(controller.canControl);
  EXPECT_TRUE(eng::nearlyEqual(p.walker->position(), stand.position()));
  EXPECT_TRUE(eng::nearlyEqual(p.walker->rotation(), facing)) << "getting out keeps the way the walker faced";
  // The button hides on getting out although the walker has not left the zone; it takes a new
  // zoneEntered(), as below, to show it again.
  EXPECT_FALSE(button.activeSelf());
  EXPECT_FALSE(p.figure->activeSelf());
  EXPECT_EQ(p.figure->parent(), &seat) << "the figure stays on the seat";
  EXPECT_FALSE(p.figure->get<IKScript>()->enabled());
  EXPECT_TRUE(enter.driving() == false);

  enter.zoneLeft(*p.walker);
  EXPECT_FALSE(button.activeSelf());
  enter.zoneEntered(*p.walker);
  EXPECT_TRUE(button.activeSelf()) << "the button comes back when the walker returns to the car";
}

}  // namespace
