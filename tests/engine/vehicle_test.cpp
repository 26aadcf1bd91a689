// Vehicles on the physics world: a box's way to the first solid, a car meeting a wall and
// another car, and the computer driver that steers cars at a target.
#include "engine/vehicle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/input.h"
#include "support/fixtures.h"

namespace {

using eng::BoxCollider;
using eng::Object;
using eng::Vec3;
using eng::VehicleController;

// Width, height and length in metres. At yaw 0 the car points along z, and at yaw 90 along x, so
// kCarSize.z / 2 = 1 is then the distance from its centre to its nose.
constexpr Vec3 kCarSize{1.4f, 1, 2};

class Vehicles : public testing_support::EngineTest {
 protected:
  Vehicles() {
    // The input state is shared by the whole process, so an axis left over from another test would
    // drive the cars of this one.
    eng::input().clear();
    // The ground is 1 m thick and centred at -0.5, which puts its top at y = 0, where the cars
    // stand.
    solid("Ground", {0, -0.5f, 0}, {200, 1, 200});
  }
  ~Vehicles() override { eng::input().clear(); }

  Object& solid(const std::string& name, Vec3 at, Vec3 size, float yaw = 0) {
    Object& o = engine().create(name);
    o.localPosition = at;
    o.localRotation = eng::Quat::euler(0, yaw, 0);
    o.add<BoxCollider>().size = size;
    return o;
  }
  // A car as the park builds one: a kinematic body, its solid shell below it and a zone round it.
  VehicleController& car(const std::string& name, Vec3 at, float yaw, float speed = 4) {
    Object& v = engine().create(name);
    v.localPosition = at;
    v.localRotation = eng::Quat::euler(0, yaw, 0);
    Object& shell = engine().create("Shell", &v);
    // The car's origin is at its base, so the shell is raised by half its height to stand on the
    // ground.
    shell.localPosition = {0, kCarSize.y / 2, 0};
    shell.localScale = kCarSize;
    shell.add<BoxCollider>();
    auto& body = v.add<eng::Body>();
    body.kinematic = true;
    body.useGravity = false;
    auto& zone = v.add<BoxCollider>();
    zone.isZone = true;
    zone.center = {0, kCarSize.y / 2, 0};
    // 0.1 m wider than the shell on each side. As a zone it is not a solid, so it does not hold
    // other cars off at that distance.
    zone.size = kCarSize + Vec3{0.2f, 0, 0.2f};
    auto& drive = v.add<VehicleController>();
    drive.speed = speed;
    return drive;
  }
  // The axis keeps its value until it is set again, so one call holds the pedal down over many
  // frames.
  void pedal(float throttle) { eng::input().setVirtualAxis("Vertical", throttle); }
  // Whether the two cars' shells lie apart (they are turned alike in these tests: along x or z).
  static float gapAlongX(const VehicleController& a, const VehicleController& b) {
    // The distance between the centres less two half lengths, which holds for cars that both point
    // along x. Centres at 0 and 6 leave a gap of 4, and a negative result means the shells
    // overlap.
    return std::fabs(a.object().position().x - b.object().position().x) - kCarSize.z;
  }
};

// ---------------------------------------------------------------- a box's way

struct SweepCase {
  const char* what;
  Vec3 from;
  float yaw;  // of the moving box
  Vec3 motion;
  bool hits;
  // Ignored when hits is false.
  float fraction;  // of the motion that is free
  Vec3 normal;
};

// GoogleTest finds this overload through the argument's type and prints the case's description
// instead of its raw bytes.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.what; }

// The wall: 0.2 m thick across x = 5, 4 m long and 2 m high. The box: 1 x 1 x 1.
const SweepCase kSweeps[] = {
    {"head on", {0, 1, 0}, 0, {10, 0, 0}, true, 0.44f, {-1, 0, 0}},
    {"stops short of the far end", {0, 1, 0}, 0, {4, 0, 0}, false, 0, {}},
    {"reaching it at the very end", {0, 1, 0}, 0, {4.41f, 0, 0}, true, 4.4f / 4.41f, {-1, 0, 0}},
    {"turned 45 degrees: its corner meets first", {0, 1, 0}, 45, {10, 0, 0}, true, 0.4193f, {-1, 0, 0}},
    {"sliding along its face, touching", {4.4f, 1, -4}, 0, {0, 0, 8}, false, 0, {}},
    {"past its end", {0, 1, 3}, 0, {10, 0, 0}, false, 0, {}},
    {"from inside, moving out", {4.6f, 1, 0}, 0, {-3, 0, 0}, false, 0, {}},
    {"from inside, moving deeper", {4.6f, 1, 0}, 0, {3, 0, 0}, true, 0, {-1, 0, 0}},
    {"from the far side", {10, 1, 0}, 0, {-10, 0, 0}, true, 0.44f, {1, 0, 0}},
    {"at a slant: the face's normal", {0, 1, -4}, 0, {10, 0, 8}, true, 0.44f, {-1, 0, 0}},
};

class BoxSweep : public Vehicles, public testing::WithParamInterface<SweepCase> {};

// The wall's near face is at 4.9 and the box's front at 0.5, so 4.4 m of a 10 m motion are free:
// 0.44. Turned 45 degrees the box reaches 0.7071 ahead, which leaves 4.1929 m, or 0.4193. At a
// slant the fraction still follows from x alone, as the box meets the wall at z = -4 + 8 * 0.44 =
// -0.48, within the wall's length.
TEST_P(BoxSweep, FindsTheFirstSolidOnTheWayExactly) {
  const SweepCase& c = GetParam();
  solid("Wall", {5, 1, 0}, {0.2f, 2, 4});
  // Lies across the way in front of the wall, so a sweep that stopped at zones would report it
  // first.
  Object& trigger = solid("Zone", {2, 1, 0}, {0.5f, 2, 4});
  trigger.get<BoxCollider>()->isZone = true;
  eng::Box box;
  box.center = c.from;
  box.rotation = eng::Quat::euler(0, c.yaw, 0);
  box.half = {0.5f, 0.5f, 0.5f};
  const auto hit = eng::sweepBox(box, c.motion);
  ASSERT_EQ(hit.has_value(), c.hits) << c.what;
  // A miss has no collider, fraction or normal to compare.
  if (!hit) return;
  EXPECT_EQ(hit->collider->object().name, "Wall") << c.what;
  EXPECT_NEAR(hit->fraction, c.fraction, 1e-3f) << c.what;
  EXPECT_TRUE(eng::nearlyEqual(hit->normal, c.normal, 1e-3f)) << c.what << ": " << testing::PrintToString(hit->normal);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, BoxSweep, testing::ValuesIn(kSweeps));

TEST_F(Vehicles, ABoxPassesOverItsOwnCollidersAndMeetsASphereAsTheCubeRoundIt) {
  Object& self = solid("Self", {0.2f, 1, 0}, {1, 1, 1});
  Object& ball = engine().create("Ball");
  ball.localPosition = {5, 1, 0};
  ball.add<eng::SphereCollider>().radius = 0.5f;
  eng::Box box;
  box.center = {0, 1, 0};
  box.half = {0.5f, 0.5f, 0.5f};
  box.ignore = &self;
  const auto hit = eng::sweepBox(box, {10, 0, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->object().name, "Ball");
  // The cube round the ball begins at 5 - 0.5 = 4.5 and the box ends at 0.5, so 4 of the 10 metres
  // are free.
  EXPECT_NEAR(hit->fraction, 0.4f, 1e-4f);
  box.ignore = nullptr;
  const auto deeper = eng::sweepBox(box, {10, 0, 0});
  ASSERT_TRUE(deeper.has_value()) << "without `ignore` it starts inside its own box, going deeper";
  EXPECT_EQ(deeper->fraction, 0);
  const auto inside = eng::boxInside(box);
  ASSERT_TRUE(inside.has_value());
  EXPECT_EQ(inside->collider->object().name, "Self");
  EXPECT_TRUE(eng::nearlyEqual(inside->normal, {-1, 0, 0})) << "the shortest way out";
  // The box spans -0.5 to 0.5 along x and Self spans -0.3 to 0.7, so they share 0.8 m. Leaving
  // along y or z would take a full metre.
  EXPECT_NEAR(inside->depth, 0.8f, 1e-5f);
  // The box now ends at -0.3, exactly where Self begins.
  box.center.x = -0.8f;
  EXPECT_FALSE(eng::boxInside(box).has_value()) << "touching is not inside";
}

// ---------------------------------------------------------------- meeting a wall

struct WallCase {
  const char* what;
  float speed;      // of the car, metres per second
  float thickness;  // of the wall
};

void PrintTo(const WallCase& c, std::ostream* os) { *os << c.what; }

// In the second row the car covers 1.5 m in a frame at 60 frames a second, fifteen times the
// board's thickness. Testing the car's end position alone would miss the board.
const WallCase kWalls[] = {
    {"at a walk, into a wall", 4, 0.5f},
    {"faster than a frame's way past a thin board", 90, 0.1f},
};

class CarAtAWall : public Vehicles, public testing::WithParamInterface<WallCase> {};

TEST_P(CarAtAWall, StopsAtItsFaceAndNeverPassesThrough) {
  const WallCase& c = GetParam();
  const float face = 10 - c.thickness / 2;
  solid("Wall", {10, 1, 0}, {c.thickness, 2, 6});
  VehicleController& drive = car("Car", {0, 0, 0}, 90, c.speed);
  drive.canControl = true;
  pedal(1);
  float furthest = 0;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    // The nose's furthest point over all frames is kept, because a car that went through and was
    // put back would look right at the end.
    furthest = std::max(furthest, drive.object().position().x + kCarSize.z / 2);
  }
  EXPECT_LE(furthest, face + 1e-4f) << c.what;
  EXPECT_GT(drive.object().position().x + kCarSize.z / 2, face - 0.02f) << c.what << ": it drove up to the wall";
  EXPECT_EQ(drive.lastHit(), engine().find("Wall")) << c.what;
  EXPECT_NEAR(drive.object().position().z, 0, 1e-4f) << c.what << ": met square on, it keeps its line";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, CarAtAWall, testing::ValuesIn(kWalls));

TEST_F(Vehicles, MetAtASlantItSlidesAlongTheWallAndABounceComesBackOffIt) {
  solid("Wall", {10, 1, 0}, {0.5f, 2, 80});
  VehicleController& drive = car("Car", {0, 0, 0}, 30);
  drive.canControl = true;
  pedal(1);
  // Stops at the first contact. The limit of 600 frames ends the loop if the car never arrives,
  // and the assertion below then fails.
  for (int i = 0; i < 600 && !drive.lastHit(); ++i) frames(1);
  ASSERT_EQ(drive.lastHit(), engine().find("Wall"));
  const float metAt = drive.object().position().z;
  seconds(2);
  const Vec3 at = drive.object().position();
  // Turned 30 degrees, its corner reaches this far ahead of its centre along x.
  const float reach = 0.7f * std::sqrt(3.0f) / 2 + 1 * 0.5f;
  EXPECT_LE(at.x + reach, 9.75f + 1e-4f) << "still on its side of the wall";
  EXPECT_GT(at.x + reach, 9.75f - 0.05f) << "against it";
  EXPECT_GT(at.z - metAt, 2) << "it slid on along the wall";
  // Let go and pushed square at the wall, a bouncy car comes back off it.
  pedal(0);
  seconds(2);
  // Facing the wall squarely the car reaches 1 m ahead instead of 1.106, so setting the rotation
  // directly does not push it into the wall.
  drive.object().setRotation(eng::Quat::euler(0, 90, 0));
  drive.bounce = 0.5f;
  drive.acceleration = 2;
  // Knocking by the difference to the present velocity starts the car at 3 m/s along x, whatever
  // was left of its slide.
  drive.knock(Vec3{3, 0, 0} - drive.velocity());
  seconds(0.3f);
  EXPECT_LT(drive.velocity().x, -0.1f) << "bounced";
  EXPECT_LT(drive.object().position().x + 1, 9.75f - 0.15f) << "and came back off the wall";
  EXPECT_EQ(drive.lastHit(), engine().find("Wall"));
}

// Every solid box the car's body lies inside, deeper than touching.
bool inSomething(VehicleController& drive) {
  const Object& shell = *drive.object().find("Shell");
  eng::Box box;
  // Raises the bottom of the tested box and keeps its top: the centre goes up by 0.1 and the half
  // height down to 0.4, which gives 0.2 to 1.0 for a car on the ground. Standing on the ground is
  // thus not counted as being inside it.
  box.center = shell.position() + Vec3{0, 0.1f, 0};
  box.rotation = shell.rotation();
  box.half = kCarSize * 0.5f - Vec3{0, 0.1f, 0};
  // Passing over the car has to cover its child Shell as well, or the test would find the car's
  // own body.
  box.ignore = &drive.object();
  return eng::boxInside(box).has_value();
}

TEST_F(Vehicles, TurningAgainstAWallOrAnotherCarPivotsOffItInsteadOfSwingingIntoIt) {
  solid("Wall", {10, 1, 0}, {0.2f, 2, 40});
  VehicleController& drive = car("Car", {8.9f - 1 - 0.001f, 0, 0}, 90);
  // The cars stand side by side with centres 1.402 m apart and are 1.4 m wide, which leaves 2 mm.
  // A corner is about 1.22 m from the centre, so the car cannot turn on the spot without entering
  // its neighbour.
  VehicleController& beside = car("Beside", {8.9f - 1 - 0.001f, 0, 1.4f + 0.002f}, 90);
  drive.canControl = true;
  ASSERT_FALSE(inSomething(drive));
  eng::input().setVirtualAxis("Horizontal", -1);  // its nose swings north past the other car, round to the west
  bool in = false;
  for (int i = 0; i < 120; ++i) {
    // Checked after each frame, since an overlap halfway through the turn could be gone by the
    // end.
    frames(1);
    in = in || inSomething(drive);
  }
  EXPECT_FALSE(in) << "its corners stayed out of the wall and the car beside it";
  // From 90 degrees leftwards through 0 to 270 is half a turn in 120 frames, 1.5 degrees a frame.
  // The contact must not slow it.
  EXPECT_NEAR(drive.object().eulerAngleY(), 270, 0.01f) << "it turned round all the same";
  EXPECT_LT(drive.object().position().z, -0.3f) << "pushed off the car beside it";
  EXPECT_LE(drive.object().position().x, 8.9f - 1 - 0.001f) << "and never nearer the wall";
  EXPECT_FALSE(inSomething(beside));
}

TEST_F(Vehicles, ACarDrivenIntoAnotherPushesItAwayAndNeitherPassesTheOther) {
  VehicleController& mine = car("Mine", {0, 0, 0}, 90);
  VehicleController& parked = car("Parked", {6, 0, 0}, 90);
  mine.bounce = parked.bounce = 0.6f;
  mine.canControl = true;
  pedal(1);
  float closest = 100;
  bool pushed = false;
  for (int i = 0; i < 180; ++i) {
    frames(1);
    closest = std::min(closest, gapAlongX(mine, parked));
    // Remembered as soon as it happens, because the parked car slows down again after the blow.
    pushed = pushed || parked.velocity().x > 0.5f;
  }
  EXPECT_GE(closest, -1e-4f) << "the shells never overlap";
  EXPECT_TRUE(pushed) << "the blow moved the parked car";
  EXPECT_GT(parked.object().position().x, 6.5f);
  // A hit is recorded by the car that moves into something, not by the one that is struck.
  EXPECT_EQ(parked.lastHit(), nullptr) << "the parked car ran into nothing itself";
  EXPECT_EQ(mine.lastHit(), &parked.object());
  // Left alone, the struck car rolls to a stop.
  pedal(0);
  seconds(3);
  // Exactly zero, not merely small: the car must come to rest instead of creeping on.
  EXPECT_EQ(parked.velocity(), Vec3::zero());
  // Put away while it rolls (a bumper car when the ride ends), it comes back standing.
  parked.knock({3, 0, 0});
  parked.object().setActive(false);
  frames(1);
  parked.object().setActive(true);
  // Taken after the car is switched on again, so the ten frames that follow would show any speed
  // kept from the knock.
  const Vec3 back = parked.object().position();
  frames(10);
  EXPECT_EQ(parked.object().position(), back);
}

// ---------------------------------------------------------------- the computer driver

struct ChaseCase {
  const char* what;
  Vec3 target;
  float firstSteer;  // its sign: the way the wheel goes first
};

void PrintTo(const ChaseCase& c, std::ostream* os) { *os << c.what; }

// The car stands at the origin facing +z (north); +x is to its right.
const ChaseCase kChases[] = {
    {"ahead", {0, 0, 12}, 0},
    {"to the right", {12, 0, 0}, 1},
    {"to the left", {-12, 0, 2}, -1},
    {"behind, a little to the right", {1, 0, -12}, 1},
};

class Chase : public Vehicles, public testing::WithParamInterface<ChaseCase> {};

TEST_P(Chase, TheFollowerTurnsTheCarToItsTargetAndDrivesAtIt) {
  const ChaseCase& c = GetParam();
  Object& target = engine().create("Target");
  target.localPosition = c.target;
  // The driver is a component on an object of its own, linked to the car below, and need not sit
  // on the car.
  auto& follower = engine().create("Driver").add<eng::WaypointFollower>();
  follower.target = target;
  VehicleController& drive = car("Car", {}, 0);
  drive.driver = follower;
  drive.canControl = true;
  pedal(-1);  // the player's pedals are not the computer car's
  frames(1);
  // Reduces the steering to its sign, as the table fixes the direction and not the amount.
  // Straight ahead must give exactly 0.
  EXPECT_EQ(drive.steer() > 0 ? 1.0f : drive.steer() < 0 ? -1.0f : 0.0f, c.firstSteer) << c.what;
  EXPECT_GT(drive.throttle(), 0) << c.what;
  const float start = eng::distance(drive.object().position(), c.target);
  float nearest = start;
  for (int i = 0; i < 8 * 60; ++i) {
    frames(1);
    // The smallest distance counts, because the car may drive past the target, which has no
    // collider to stop it.
    nearest = std::min(nearest, eng::distance(drive.object().position(), c.target));
  }
  EXPECT_LT(nearest, 1.0f) << c.what << ": it reached the target (from " << start << " m)";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, Chase, testing::ValuesIn(kChases));

TEST_F(Vehicles, WithoutATargetOrWithItSwitchedOffTheComputerCarStands) {
  Object& target = engine().create("Target");
  target.localPosition = {10, 0, 10};
  auto& follower = engine().create("Driver").add<eng::WaypointFollower>();
  VehicleController& drive = car("Car", {}, 0);
  drive.driver = follower;
  drive.canControl = true;
  // With the player's pedal held down, a car that fell back to the player's input for want of a
  // target would drive off.
  pedal(1);
  seconds(1);
  EXPECT_EQ(drive.object().position(), Vec3::zero()) << "no target";
  // Target and switch-off are set between frames, so the driver never sees an active target.
  follower.target = target;
  target.setActive(false);
  seconds(1);
  EXPECT_EQ(drive.object().position(), Vec3::zero()) << "its target switched off";
  EXPECT_EQ(drive.throttle(), 0);
}

TEST_F(Vehicles, AComputerCarThatRunsIntoItsTargetBacksOffAndComesAgain) {
  VehicleController& target = car("Target", {0, 0, 8}, 90);
  auto& follower = engine().create("Driver").add<eng::WaypointFollower>();
  follower.target = target.object();
  VehicleController& chaser = car("Chaser", {}, 0, 3);
  chaser.driver = follower;
  chaser.canControl = true;
  bool backedOff = false, cameAgain = false, overlapped = false;
  int hits = 0;
  float sinceHit = 1e9f;
  for (int i = 0; i < 8 * 60; ++i) {
    frames(1);
    // The target lies across the chaser's way: its side is 0.7 m from its centre.
    const float gap = target.object().position().z - 0.7f - (chaser.object().position().z + kCarSize.z / 2);
    overlapped = overlapped || gap < -1e-3f;
    // The time since the last hit grows from frame to frame, so a smaller value than before means
    // a new blow.
    if (chaser.sinceHit() < sinceHit) ++hits;
    sinceHit = chaser.sinceHit();
    // The flags depend on order: reversing counts after a hit, and driving forward counts after
    // reversing. The first approach therefore does not pass for a second one.
    if (hits > 0 && chaser.throttle() < 0) backedOff = true;
    if (backedOff && chaser.throttle() > 0) cameAgain = true;
  }
  EXPECT_FALSE(overlapped);
  EXPECT_TRUE(backedOff);
  EXPECT_TRUE(cameAgain);
  EXPECT_GE(hits, 2) << "it bumped again after backing off";
}

TEST_F(Vehicles, AnAreaKeepsTheCarOnItAndItBouncesOffTheEdge) {
  Object& floor = engine().create("Floor");
  floor.localPosition = {0, 0, 0};
  VehicleController& drive = car("Car", {}, 90);
  // The floor object has no collider. What holds the car is the area alone, 10 m by 10 m about the
  // floor's position.
  drive.area = floor;
  drive.areaSize = {10, 0, 10};
  drive.bounce = 0.6f;
  drive.canControl = true;
  pedal(1);
  float furthest = 0;
  bool bounced = false;
  for (int i = 0; i < 180; ++i) {
    frames(1);
    furthest = std::max(furthest, drive.object().position().x);
    bounced = bounced || drive.velocity().x < 0;
  }
  // Half of the area's 10 m. The limit applies to the car's centre, so its nose may reach 1 m
  // beyond the edge.
  EXPECT_NEAR(furthest, 5, 1e-5f);
  EXPECT_TRUE(bounced);
  // The edge counts as a hit on the area's object, just as a wall would.
  EXPECT_EQ(drive.lastHit(), &floor);
}

}  // namespace
