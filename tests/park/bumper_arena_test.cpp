// The bumper-car arena of the real park, ridden for a minute: the player's car and the four
// computer-driven opponents bump one another but never sink into one another or into the
// barrier, and all of them stay on the hall's floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/physics.h"
#include "engine/vehicle.h"
#include "park/GameManagerScript.h"
#include "support/fixtures.h"
#include "support/park.h"

namespace {

using eng::Object;
using eng::Vec3;

class BumperArena : public testing_support::RealParkTest {
 protected:
  ~BumperArena() override { eng::input().clear(); }
  void walkInto(const std::string& zone) {
    Object& z = *engine().find(zone);
    Object& w = *gm->SelectedCharacter;
    w.setPosition(z.toWorld(z.get<eng::BoxCollider>()->center) -
                  (w.toWorld(w.get<eng::BoxCollider>()->center) - w.position()));
    frames(3);
  }
  // How deep the car's shell lies in any solid but its own (0 when clear of them all).
  static float sunk(const Object& car) {
    const Object& shell = *car.find("Shell");
    eng::Box box;
    box.center = shell.position();
    box.rotation = shell.rotation();
    box.half = eng::scale(shell.lossyScale(), shell.get<eng::BoxCollider>()->size) * 0.5f;
    // The floor the car stands on is touched, not sunk into: its body is taken a hair higher.
    box.center.y += 0.01f;
    box.ignore = &car;
    const auto in = eng::boxInside(box);
    return in ? in->depth : 0;
  }
};

TEST_F(BumperArena, AMinuteOfBumpingSinksNoCarIntoAnotherAndKeepsThemAllOnTheFloor) {
  walkInto("ArenaEntrance");
  walkInto("BumperCarZone");
  ASSERT_TRUE(testing_support::press("WatchVideoTicketButton"));
  frames(40);
  std::vector<Object*> cars = {engine().find("BumperCar")};
  for (const eng::Handle<Object>& ai : gm->spawnedAiCars()) cars.push_back(ai.get());
  ASSERT_EQ(cars.size(), 5u);
  const Vec3 middle = engine().find("BumperArenaHall")->position();
  // The player drives round in a wide circle through them.
  eng::input().setVirtualAxis("Vertical", 1);
  eng::input().setVirtualAxis("Horizontal", 0.3f);
  float deepest = 0, farthest = 0;
  int bumps = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    frames(1);
    for (Object* car : cars) {
      ASSERT_NE(car, nullptr);
      deepest = std::max(deepest, sunk(*car));
      const Vec3 off = car->position() - middle;
      farthest = std::max({farthest, std::fabs(off.x), std::fabs(off.z)});
      if (car->get<eng::VehicleController>()->sinceHit() == 0) ++bumps;
    }
  }
  EXPECT_LT(deepest, 0.02f) << "no car sank into another or into the barrier";
  EXPECT_LE(farthest, 13 + 1e-4f) << "every car stayed on the floor, inside the barrier";
  EXPECT_GT(bumps, 20) << "and they did bump";
}

}  // namespace
