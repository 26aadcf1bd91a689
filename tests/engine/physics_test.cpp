#include "engine/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace physics_test {

using eng::Body;
using eng::BoxCollider;
using eng::Object;
using eng::SphereCollider;
using eng::Vec3;

// Writes down the zone events its object hears, as "+other" and "-other".
class ZoneLog : public eng::Behaviour {
 public:
  std::vector<std::string> events;
  void zoneEntered(Object& other) override { events.push_back("+" + other.name); }
  void zoneLeft(Object& other) override { events.push_back("-" + other.name); }
};

// Picks up what it touches: switches the other's collider off in the handler, as a coin pickup does.
class Picker : public eng::Behaviour {
 public:
  std::vector<std::string> picked;
  void zoneEntered(Object& other) override {
    picked.push_back(other.name);
    if (auto* c = other.get<BoxCollider>()) c->setEnabled(false);
  }
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  PhysicsTest() {
    // One physics step per frame, so a frame count is a step count.
    engine().clock.frameTime = engine().clock.physicsStep;
  }
  float dt() { return engine().clock.physicsStep; }

  Object& zone(const std::string& name, Vec3 at, Vec3 size = Vec3::one()) {
    Object& o = engine().create(name);
    o.localPosition = at;
    auto& c = o.add<BoxCollider>();
    c.isZone = true;
    c.size = size;
    o.add<ZoneLog>();
    return o;
  }
  Object& walker(const std::string& name, Vec3 at, bool withBody = true) {
    Object& o = engine().create(name);
    o.localPosition = at;
    o.add<SphereCollider>().radius = 0.25f;
    if (withBody) o.add<Body>().kinematic = true;
    o.add<ZoneLog>();
    return o;
  }
  static const std::vector<std::string>& heard(Object& o) { return o.get<ZoneLog>()->events; }
  // A free ball of radius 0.5 that gravity leaves alone.
  Body& floatingBall(const std::string& name, Vec3 at) {
    Object& o = engine().create(name);
    o.localPosition = at;
    o.add<SphereCollider>().radius = 0.5f;
    auto& b = o.add<Body>();
    b.useGravity = false;
    return b;
  }
};

TEST_F(PhysicsTest, ZoneEnterAndLeaveReachBothSidesOnceEach) {
  Object& coin = zone("Coin", {0, 0, 0});
  Object& kid = walker("Kid", {5, 0, 0});
  frames(3);
  EXPECT_TRUE(heard(coin).empty());

  kid.setPosition({0.4f, 0, 0});
  frames(5);
  EXPECT_EQ(heard(coin), (std::vector<std::string>{"+Kid"}));
  EXPECT_EQ(heard(kid), (std::vector<std::string>{"+Coin"}));

  kid.setPosition({3, 0, 0});
  frames(5);
  EXPECT_EQ(heard(coin), (std::vector<std::string>{"+Kid", "-Kid"}));
  EXPECT_EQ(heard(kid), (std::vector<std::string>{"+Coin", "-Coin"}));
}

// Things that keep still sleep in the physics world; their contacts hold while they do, and a
// move of either side, or a newcomer, is seen in the next step.
TEST_F(PhysicsTest, ContactsOfThingsAtRestHoldAndAMoveOrANewcomerIsSeenAtOnce) {
  Object& kid = walker("Kid", {0, 0, 0});
  Object& cabin = engine().create("Cabin");
  cabin.localPosition = {5, 0, 0};
  cabin.add<Body>().kinematic = true;
  Object& floor = engine().create("CabinZone", &cabin);
  auto& box = floor.add<BoxCollider>();
  box.isZone = true;
  box.size = {2, 2, 2};
  floor.add<ZoneLog>();
  frames(10);
  cabin.setPosition({0.9f, 0, 0});  // carried onto the kid, who has stood still all along
  frames(1);
  EXPECT_EQ(heard(kid), (std::vector<std::string>{"+CabinZone"}));
  frames(30);
  EXPECT_EQ(heard(kid), (std::vector<std::string>{"+CabinZone"})) << "both at rest: the contact holds";
  Object& coin = zone("Coin", {-0.3f, 0, 0}, {0.2f, 0.2f, 0.2f});
  frames(1);
  EXPECT_EQ(heard(coin), (std::vector<std::string>{"+Kid"})) << "a zone made round the sleeping kid";
  cabin.setPosition({5, 0, 0});
  frames(1);
  EXPECT_EQ(heard(kid), (std::vector<std::string>{"+CabinZone", "+Coin", "-CabinZone"}));
}

TEST_F(PhysicsTest, PairsWithoutABodyOrWithoutAZoneNeverTouch) {
  Object& coin = zone("Coin", {0, 0, 0});
  Object& still = walker("Statue", {0, 0, 0}, false);
  Object& solid = engine().create("Wall");
  solid.add<BoxCollider>();
  Object& mover = engine().create("Ball");
  mover.add<SphereCollider>();
  mover.add<Body>().useGravity = false;
  mover.add<ZoneLog>();
  frames(3);
  EXPECT_EQ(heard(coin), (std::vector<std::string>{"+Ball"}));
  EXPECT_TRUE(heard(still).empty());
  // The ball overlaps the wall (two solids) and the coin (a zone): only the coin counts.
  EXPECT_EQ(heard(mover), (std::vector<std::string>{"+Coin"}));
}

TEST_F(PhysicsTest, BodyOnAnAncestorMovesTheChildCollidersAndHearsTheirContacts) {
  Object& pool = zone("Pool", {0, 0, 0}, {4, 1, 4});
  Object& tube = engine().create("Tube");
  tube.localPosition = {10, 0, 0};
  tube.add<Body>().kinematic = true;
  tube.add<ZoneLog>();
  Object& seat = engine().create("Seat", &tube);
  seat.add<SphereCollider>();
  seat.add<ZoneLog>();
  frames(1);
  tube.setPosition({1, 0, 0});
  frames(1);
  EXPECT_EQ(heard(pool), (std::vector<std::string>{"+Seat"}));
  EXPECT_EQ(heard(seat), (std::vector<std::string>{"+Pool"}));
  EXPECT_EQ(heard(tube), (std::vector<std::string>{"+Pool"}));
}

// Shapes are placed with their object's world scale and rotation.
TEST_F(PhysicsTest, OverlapTestsFollowWorldScaleAndRotation) {
  struct Case {
    const char* what;
    bool aSphere;
    Vec3 aAt, aEuler, aScale;
    bool bSphere;
    Vec3 bAt;
    bool overlap;
  };
  const float r2 = std::sqrt(2.0f);
  const Case cases[] = {
      {"unit boxes side by side, apart", false, {0, 0, 0}, {}, {1, 1, 1}, false, {1.01f, 0, 0}, false},
      {"unit boxes just touching", false, {0, 0, 0}, {}, {1, 1, 1}, false, {1.0f, 0, 0}, true},
      {"box turned 45 degrees reaches further along x",
       false,
       {0, 0, 0},
       {0, 45, 0},
       {1, 1, 1},
       false,
       {(r2 / 2 + 0.5f) - 0.02f, 0, 0},
       true},
      {"box turned 45 degrees: inside the turned bounds but off the box",
       false,
       {0, 0, 0},
       {0, 45, 0},
       {1, 1, 1},
       false,
       {1.0f, 0, 1.0f},
       false},
      {"box scaled 3 along x reaches a box at 1.9", false, {0, 0, 0}, {}, {3, 1, 1}, false, {1.9f, 0, 0}, true},
      {"sphere near a box corner, inside the bounds but off the corner",
       true,
       {0.9f, 0.9f, 0},
       {},
       {1, 1, 1},
       false,
       {0, 0, 0},
       false},
      {"sphere on a box face", true, {0.95f, 0, 0}, {}, {1, 1, 1}, false, {0, 0, 0}, true},
      {"spheres apart", true, {0, 0, 0}, {}, {1, 1, 1}, true, {1.01f, 0, 0}, false},
      {"sphere scaled by its largest axis", true, {0, 0, 0}, {}, {0.5f, 2, 0.5f}, true, {1.4f, 0, 0}, true},
  };
  for (const Case& c : cases) {
    Object& a = engine().create("A");
    a.localPosition = c.aAt;
    a.setLocalEulerAngles(c.aEuler);
    a.localScale = c.aScale;
    eng::Collider& ca = c.aSphere ? static_cast<eng::Collider&>(a.add<SphereCollider>())
                                  : static_cast<eng::Collider&>(a.add<BoxCollider>());
    Object& b = engine().create("B");
    b.localPosition = c.bAt;
    eng::Collider& cb = c.bSphere ? static_cast<eng::Collider&>(b.add<SphereCollider>())
                                  : static_cast<eng::Collider&>(b.add<BoxCollider>());
    EXPECT_EQ(ca.overlaps(cb), c.overlap) << c.what;
    EXPECT_EQ(cb.overlaps(ca), c.overlap) << c.what << " (other way round)";
    engine().destroy(a);
    engine().destroy(b);
    frames(1);
  }
}

TEST_F(PhysicsTest, SwitchedOffColliderEndsItsContactsQuietlyAndEntersAfreshWhenBack) {
  Object& a = zone("CoinA", {0, 0, 0});
  Object& b = zone("CoinB", {0.3f, 0, 0});
  Object& kid = walker("Kid", {5, 0, 0});
  auto& picker = kid.add<Picker>();
  frames(1);
  // Both coins in the same step: each is picked once, though the first pickup changes the world.
  kid.setPosition({0.15f, 0, 0});
  frames(3);
  EXPECT_EQ(picker.picked, (std::vector<std::string>{"CoinA", "CoinB"}));
  EXPECT_EQ(heard(a), (std::vector<std::string>{"+Kid"}));
  EXPECT_EQ(heard(b), (std::vector<std::string>{"+Kid"}));

  // Switched off while the kid stood inside: no leave on either side.
  EXPECT_EQ(heard(kid), (std::vector<std::string>{"+CoinA", "+CoinB"}));
  a.get<BoxCollider>()->setEnabled(true);
  frames(2);
  EXPECT_EQ(picker.picked, (std::vector<std::string>{"CoinA", "CoinB", "CoinA"}));

  // A zone destroyed with the kid inside says nothing either, and the step goes on.
  b.get<BoxCollider>()->setEnabled(true);
  engine().destroy(b);
  frames(2);
  EXPECT_EQ(heard(kid), (std::vector<std::string>{"+CoinA", "+CoinB", "+CoinA"}));

  // Deactivating the kid ends its contact without a leave; back in place it enters again.
  engine().destroy(picker);
  a.get<BoxCollider>()->setEnabled(true);
  frames(2);
  kid.setActive(false);
  frames(2);
  kid.setActive(true);
  frames(2);
  EXPECT_EQ(heard(a), (std::vector<std::string>{"+Kid", "+Kid", "+Kid", "+Kid"}));
}

TEST_F(PhysicsTest, BodyAddedAndRemovedAtRunTime) {
  Object& end = zone("SlideEnd", {0, 0, 0});
  Object& figure = walker("Figure", {0, 0, 0}, false);
  frames(2);
  EXPECT_TRUE(heard(end).empty());

  auto& body = figure.add<Body>();
  body.useGravity = false;
  body.addForce({0, 0, 50});
  frames(1);
  EXPECT_EQ(heard(end), (std::vector<std::string>{"+Figure"}));
  EXPECT_GT(figure.position().z, 0);

  engine().destroy(body);
  frames(1);
  figure.setPosition({9, 0, 0});
  frames(3);
  // Without a body the pair is no longer tested: it ends without a leave, and nothing moves it.
  EXPECT_EQ(heard(end), (std::vector<std::string>{"+Figure"}));
  EXPECT_EQ(figure.position(), (Vec3{9, 0, 0}));
}

TEST_F(PhysicsTest, ForceModesActForOneStepAndTheDefaultIsScaledByMass) {
  struct Case {
    const char* what;
    eng::ForceMode mode;
    float velocityAfterOneStep;  // for a push of 10 on a mass of 2
  };
  const float step = dt();
  const Case cases[] = {
      {"force, mass-scaled over the step", eng::ForceMode::Force, 10 / 2.0f * step},
      {"acceleration, mass-independent over the step", eng::ForceMode::Acceleration, 10 * step},
      {"impulse, mass-scaled at once", eng::ForceMode::Impulse, 10 / 2.0f},
      {"velocity change, at once", eng::ForceMode::VelocityChange, 10},
  };
  for (const Case& c : cases) {
    Object& o = engine().create("Box");
    auto& b = o.add<Body>();
    b.mass = 2;
    b.useGravity = false;
    b.addForce({10, 0, 0}, c.mode);
    frames(1);
    EXPECT_NEAR(b.velocity.x, c.velocityAfterOneStep, 1e-5f) << c.what;
    EXPECT_NEAR(o.position().x, c.velocityAfterOneStep * step, 1e-6f) << c.what;
    frames(4);
    EXPECT_NEAR(b.velocity.x, c.velocityAfterOneStep, 1e-5f) << c.what << ": the push is not repeated";
    engine().destroy(o);
    frames(1);
  }
}

TEST_F(PhysicsTest, GravityPullsFreeBodiesOnly) {
  Object& free = engine().create("Free");
  auto& fb = free.add<Body>();
  Object& floating = engine().create("Floating");
  floating.add<Body>().useGravity = false;
  Object& kinematic = engine().create("Kinematic");
  auto& kb = kinematic.add<Body>();
  kb.kinematic = true;
  kb.velocity = {1, 0, 0};
  kb.addForce({0, 100, 0});
  frames(50);  // one second
  EXPECT_NEAR(fb.velocity.y, -9.81f, 1e-3f);
  // Velocity is updated before position in each step.
  EXPECT_NEAR(free.position().y, -9.81f * dt() * dt() * 50 * 51 / 2, 1e-3f);
  EXPECT_EQ(floating.position(), Vec3::zero());
  EXPECT_EQ(kinematic.position(), Vec3::zero());

  eng::gravity() = {0, 0, 0};
  Vec3 v = fb.velocity;
  frames(5);
  EXPECT_EQ(fb.velocity, v);
}

TEST_F(PhysicsTest, ZeroVelocityStopsAndMovesWaitForTheNextStep) {
  Object& o = engine().create("Tube");
  auto& b = o.add<Body>();
  b.useGravity = false;
  b.velocity = {0, 0, 5};
  frames(10);
  EXPECT_NEAR(o.position().z, 1.0f, 1e-4f);
  b.velocity = Vec3::zero();
  frames(10);
  EXPECT_NEAR(o.position().z, 1.0f, 1e-4f);

  b.movePosition({3, 0, 0});
  EXPECT_NEAR(o.position().z, 1.0f, 1e-4f);
  frames(1);
  EXPECT_EQ(o.position(), (Vec3{3, 0, 0}));
}

TEST_F(PhysicsTest, FrozenRotationStopsTurning) {
  Object& o = engine().create("Spinner");
  auto& b = o.add<Body>();
  b.useGravity = false;
  b.angularVelocity = {0, 90, 0};
  frames(50);
  EXPECT_LT(eng::angleBetween(o.rotation(), eng::Quat::euler(0, 90, 0)), 0.01f);
  b.freezeRotation = true;
  frames(50);
  EXPECT_LT(eng::angleBetween(o.rotation(), eng::Quat::euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(b.angularVelocity, Vec3::zero());
}

TEST_F(PhysicsTest, NothingMovesOrTouchesAtTimeScaleZero) {
  Object& coin = zone("Coin", {0, 0, 0});
  Object& kid = walker("Kid", {5, 0, 0});
  Object& ball = engine().create("Ball");
  auto& b = ball.add<Body>();
  b.velocity = {1, 0, 0};
  eng::setTimeScale(0);
  kid.setPosition({0, 0, 0});
  frames(30);
  EXPECT_EQ(ball.position(), Vec3::zero());
  EXPECT_EQ(b.velocity, (Vec3{1, 0, 0}));
  EXPECT_TRUE(heard(coin).empty());
  eng::setTimeScale(1);
  frames(1);
  EXPECT_EQ(heard(coin), (std::vector<std::string>{"+Kid"}));
  EXPECT_GT(ball.position().x, 0);
}

TEST_F(PhysicsTest, CastsFindTheNearestHitWithinReach) {
  auto box = [&](const char* name, Vec3 at, bool isZone) -> Object& {
    Object& o = engine().create(name);
    o.localPosition = at;
    o.add<BoxCollider>().isZone = isZone;
    return o;
  };
  box("Far", {0, 0, 10}, false);
  box("Near", {0, 0, 5}, false);
  box("Mist", {0, 0, 2}, true);
  Object& hidden = box("Hidden", {0, 0, 1.5f}, false);
  hidden.setActive(false);
  Object& self = engine().create("Self");
  self.add<SphereCollider>().radius = 0.5f;

  struct Case {
    const char* what;
    Vec3 from, dir;
    float reach;
    bool zones;
    const char* hit;  // null: no hit
    float distance;
  };
  const Case cases[] = {
      {"nearest solid first, from inside a collider of its own", {0, 0, 0}, {0, 0, 1}, 100, false, "Near", 4.5f},
      {"zones when asked", {0, 0, 0}, {0, 0, 3}, 100, true, "Mist", 1.5f},
      {"out of reach", {0, 0, 0}, {0, 0, 1}, 4.4f, false, nullptr, 0},
      {"just within reach", {0, 0, 0}, {0, 0, 1}, 4.5f, false, "Near", 4.5f},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, false, nullptr, 0},
      {"from between the boxes", {0, 0, 7}, {0, 0, 1}, 100, false, "Far", 2.5f},
      {"a zero direction casts nothing", {0, 0, 0}, {0, 0, 0}, 100, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    auto hit = eng::raycast(c.from, c.dir, c.reach, c.zones);
    ASSERT_EQ(hit.has_value(), c.hit != nullptr) << c.what;
    if (!hit) continue;
    EXPECT_EQ(hit->collider->object().name, c.hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f) << c.what;
    EXPECT_TRUE(eng::nearlyEqual(hit->point, c.from + c.dir.normalized() * c.distance)) << c.what;
  }

  // A line cast stops at its end point.
  EXPECT_FALSE(eng::linecast({0, 0, 0}, {0, 0, 4.4f}).has_value());
  auto line = eng::linecast({0, 0, 0}, {0, 0, 20});
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->collider->object().name, "Near");
}

TEST_F(PhysicsTest, CastsHitTurnedAndScaledShapes) {
  Object& post = engine().create("Post");
  post.localPosition = {0, 0, 5};
  post.localScale = {1, 1, 4};
  post.setLocalEulerAngles({0, 90, 0});  // its long local z now lies along world x
  post.add<BoxCollider>();
  auto sideways = eng::raycast({-10, 0, 5}, {1, 0, 0}, 100);
  ASSERT_TRUE(sideways.has_value());
  EXPECT_NEAR(sideways->distance, 8.0f, 1e-4f);
  auto head_on = eng::raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(head_on.has_value());
  EXPECT_NEAR(head_on->distance, 4.5f, 1e-4f);
}

// The see-through height of a barrier: a line of sight passes through it to what lies behind,
// every other cast (and so a walker's sweep) meets it.
TEST_F(PhysicsTest, ALineOfSightPassesSeeThroughCollidersAndOtherCastsMeetThem) {
  Object& wall = engine().create("UnseenWall");
  wall.localPosition = {0, 0, 3};
  wall.add<BoxCollider>().seeThrough = true;
  engine().create("Rock").add<BoxCollider>().center = {0, 0, 8};
  Object& self = engine().create("Self");
  self.add<SphereCollider>().radius = 0.5f;
  auto seen = eng::sightPast(self, {0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->collider->object().name, "Rock");
  EXPECT_NEAR(seen->distance, 7.5f, 1e-4f);
  auto met = eng::raycastPast(self, {0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(met.has_value());
  EXPECT_EQ(met->collider->object().name, "UnseenWall");
  eng::Box walker{{0, 0, 0}, {}, {0.25f, 0.5f, 0.25f}, &self};
  auto swept = eng::sweepBox(walker, {0, 0, 5});
  ASSERT_TRUE(swept.has_value());
  EXPECT_EQ(swept->collider->object().name, "UnseenWall");
}

// Free bodies with solid colliders meet: a ball rolled at a resting one stops or slows, the
// other is pushed on, and neither passes through the other.
TEST_F(PhysicsTest, TwoFreeBodiesCollideAndTheStruckOneMovesOn) {
  Body& striker = floatingBall("Striker", {-3, 0, 0});
  Body& struck = floatingBall("Struck", {0, 0, 0});
  striker.velocity = {4, 0, 0};
  float closest = 10;
  for (int i = 0; i < 100; ++i) {
    frames(1);
    closest = std::min(closest, distance(striker.object().position(), struck.object().position()));
  }
  EXPECT_GT(struck.velocity.x, 1.0f) << "the struck ball was pushed on";
  EXPECT_LT(striker.velocity.x, struck.velocity.x) << "the striker gave up its lead";
  EXPECT_GT(struck.object().position().x, 1.0f);
  EXPECT_GT(closest, 0.9f) << "the balls never passed through each other";
  EXPECT_LT(striker.object().position().x, struck.object().position().x);
}

// The solver's grouping of free bodies is skipped while there are none; bodies that come after
// a stretch without any, and after others have gone, still collide.
TEST_F(PhysicsTest, FreeBodiesCollideWhenTheyComeAfterAWorldWithoutAny) {
  zone("Coin", {0, -5, 0});
  walker("Kid", {0, -8, 0});
  auto strike = [&](const std::string& tag) {
    Body& striker = floatingBall("Striker" + tag, {-3, 0, 0});
    Body& struck = floatingBall("Struck" + tag, {0, 0, 0});
    striker.velocity = {4, 0, 0};
    frames(100);
    EXPECT_GT(struck.velocity.x, 1.0f) << tag << ": the struck ball was pushed on";
    EXPECT_LT(striker.object().position().x, struck.object().position().x) << tag;
    engine().destroy(striker.object());
    engine().destroy(struck.object());
  };
  frames(5);
  strike("First");
  frames(5);
  strike("Second");
}

// A box falls onto a floor that a tween-like mover carries along: it comes to rest on it and
// rides with it, as a figure stands on a moving lift floor.
TEST_F(PhysicsTest, ABodyRestsOnAMovingPlatformAndIsCarried) {
  Object& platform = engine().create("Platform");
  platform.setActive(false);  // its size is read when it joins the world
  platform.add<BoxCollider>().size = {6, 0.5f, 6};
  platform.setActive(true);
  Object& crate = engine().create("Crate");
  crate.localPosition = {0, 1.5f, 0};
  crate.add<BoxCollider>();
  auto& body = crate.add<Body>();
  body.freezeRotation = true;
  frames(100);  // two seconds: it has landed and settled
  EXPECT_NEAR(crate.position().y, 0.25f + 0.5f, 0.05f) << "resting on the platform's top";
  EXPECT_NEAR(body.velocity.y, 0, 0.05f);

  // The platform is moved by game code (as a path or tween would) and carries the crate.
  const float speed = 1.0f;  // units per second along x
  for (int i = 0; i < 100; ++i) {
    platform.localPosition = platform.localPosition + Vec3{speed * dt(), 0, 0};
    frames(1);
  }
  EXPECT_NEAR(platform.position().x, 2.0f, 1e-4f);
  // Friction takes a moment to bring it up to the platform's speed, then it keeps pace.
  EXPECT_NEAR(crate.position().x, 2.0f, 0.4f) << "carried along, not left behind";
  EXPECT_NEAR(body.velocity.x, speed, 0.05f);
  EXPECT_NEAR(crate.position().y, 0.75f, 0.05f) << "still standing on it";
}

// A collider moved by game code without a body is placed again; one that does not move is
// never placed again, and casts see where things are now.
TEST_F(PhysicsTest, MovedScenerySeenByCastsAndZonesAtItsNewPlace) {
  Object& gate = engine().create("Gate");
  gate.add<BoxCollider>();
  Object& coin = zone("Coin", {20, 0, 0});
  Object& kid = walker("Kid", {0, 5, 0});
  frames(2);
  ASSERT_TRUE(eng::raycast({0, 0, -5}, {0, 0, 1}, 10).has_value());
  gate.localPosition = {0, 0, 100};
  EXPECT_FALSE(eng::raycast({0, 0, -5}, {0, 0, 1}, 10).has_value()) << "seen at once, before any step";
  coin.localPosition = {0, 5, 0};  // moved onto the kid
  frames(1);
  EXPECT_EQ(heard(coin), (std::vector<std::string>{"+Kid"}));
  EXPECT_EQ(heard(kid), (std::vector<std::string>{"+Coin"}));
}

// In a world without any body the step is left out; scenery moved in the meantime is still
// where casts look for it.
TEST_F(PhysicsTest, CastsFindMovedSceneryInAWorldWithoutBodies) {
  Object& gate = engine().create("Gate");
  gate.add<BoxCollider>();
  frames(2);
  gate.localPosition = {0, 0, 100};
  frames(1);
  gate.localPosition = {0, 0, 200};
  frames(2);
  EXPECT_FALSE(eng::raycast({0, 0, -5}, {0, 0, 1}, 10).has_value());
  auto hit = eng::raycast({0, 0, 150}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, gate.get<BoxCollider>());
  EXPECT_NEAR(hit->distance, 49.5f, 1e-3f);
}

// A collider's size and centre may be written after it joined the world (a fixture that sizes
// its ground after adding it): the next step builds the shape anew.
TEST_F(PhysicsTest, ASizeOrCentreWrittenAfterJoiningTakesEffectAtTheNextStep) {
  Object& ground = engine().create("Ground");
  ground.localPosition = {0, -0.5f, 0};
  auto& box = ground.add<BoxCollider>();
  walker("Kid", {0, 5, 0});
  frames(1);
  box.size = {20, 1, 20};
  frames(1);
  auto hit = eng::raycast({8, 2, 0}, {0, -1, 0}, 5);
  ASSERT_TRUE(hit.has_value()) << "the 20 x 1 x 20 ground, not a 1 m cube";
  EXPECT_NEAR(hit->point.y, 0, 1e-4f);
  box.center = {0, -2, 0};
  frames(1);
  hit = eng::raycast({8, 2, 0}, {0, -1, 0}, 5);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, -2, 1e-4f);
}

// Only a write that leaves a field other than the shape was built from builds it anew, and the
// zone flag and a sphere's radius are taken as a box's size is.
TEST_F(PhysicsTest, AShapeIsBuiltAnewAtTheNextStepOnlyWhenAWriteChangedIt) {
  Object& pool = engine().create("Pool");
  auto& c = pool.add<SphereCollider>();
  Object& kid = walker("Kid", {0, 0, 0});
  frames(1);
  const uint64_t before = eng::physicsMoves();
  c.radius = 0.5f;  // what it has
  c.isZone = false;
  c.center = Vec3{0, 3, 0};  // and back before the step
  c.center = Vec3::zero();
  frames(1);
  EXPECT_EQ(eng::physicsMoves(), before) << "nothing was built anew";
  EXPECT_TRUE(heard(kid).empty()) << "two solids";
  c.isZone = true;
  frames(1);
  EXPECT_EQ(heard(kid), (std::vector<std::string>{"+Pool"})) << "its pairs asked for again as a zone's";
  c.radius = 3;
  frames(1);
  // Past the old ball's bounds, so only the sphere built anew is there to meet.
  auto hit = eng::raycast({2.4f, 10, 0}, {0, -1, 0}, 20, true);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &c);
  EXPECT_NEAR(hit->point.y, 1.8f, 1e-4f);
}

// Writes its collider's size and destroys its object in the same frame, after that frame's step.
class ShrinkAndGo : public eng::Behaviour {
 public:
  void everyFrame() override {
    object().get<BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
    engine().destroy(object());
  }
};

// A collider written to and gone before the step leaves the step nothing to look at; one
// switched off and on again in between joins with what was written.
TEST_F(PhysicsTest, AColliderWrittenToAndGoneBeforeTheStepIsForgotten) {
  Object& gate = engine().create("Gate");
  auto& g = gate.add<BoxCollider>();
  Object& post = engine().create("Post");
  post.localPosition = {0, 0, 10};
  post.add<BoxCollider>();
  walker("Kid", {50, 0, 0});
  frames(1);
  g.size = {4, 4, 4};
  g.setEnabled(false);
  g.setEnabled(true);
  post.add<ShrinkAndGo>();
  const eng::Handle<Object> postLeft = post.handle();
  frames(3);
  EXPECT_EQ(postLeft.get(), nullptr);
  auto hit = eng::raycast({0, 0, -10}, {0, 0, 1}, 30);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &g);
  EXPECT_NEAR(hit->distance, 8, 1e-3f);
  g.size = {2, 2, 2};
  g.setEnabled(false);
  frames(1);
  EXPECT_FALSE(eng::raycast({0, 0, -10}, {0, 0, 1}, 30).has_value());
}

// A copy made right after a write to the original joins with what was written, and what is
// written to the copy then reshapes the copy alone.
TEST_F(PhysicsTest, ACopyMadeRightAfterAWriteHasAShapeOfItsOwn) {
  Object& gate = engine().create("Gate");
  auto& g = gate.add<BoxCollider>();
  walker("Kid", {50, 0, 0});
  frames(1);
  g.size = {2, 2, 2};
  Object& copy = engine().copy(gate, {0, 0, 20}, eng::Quat::identity());
  auto& cg = *copy.get<BoxCollider>();
  frames(1);
  // Along z towards a gate at z, at x to the side of its middle: -1 for a miss.
  auto distanceTo = [](float x, float z) {
    auto hit = eng::raycast({x, 0, z - 10}, {0, 0, 1}, 10);
    return hit ? hit->distance : -1;
  };
  EXPECT_NEAR(distanceTo(0, 0), 9, 1e-3f);
  EXPECT_NEAR(distanceTo(0, 20), 9, 1e-3f);
  cg.size = {6, 6, 6};
  frames(1);
  // Beside the 2 m gates, where only a shape built anew reaches.
  EXPECT_NEAR(distanceTo(2, 20), 7, 1e-3f);
  EXPECT_EQ(distanceTo(2, 0), -1) << "the original as it was";
}

TEST_F(PhysicsTest, ACastAfterTwoMovesBeforeAStepSeesTheLatestPlace) {
  Object& gate = engine().create("Gate");
  gate.add<BoxCollider>();
  walker("Kid", {0, 5, 0});
  frames(2);
  gate.localPosition = {0, 0, 100};
  gate.localPosition = {0, 0, 200};
  EXPECT_FALSE(eng::raycast({0, 0, 90}, {0, 0, 1}, 20).has_value());
  auto hit = eng::raycast({0, 0, 190}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  gate.localPosition = {0, 0, 300};
  gate.localRotation = eng::Quat::euler(0, 45, 0);
  hit = eng::raycast({0, 0, 290}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit.has_value()) << "moved and turned again after a cast";
  EXPECT_NEAR(hit->distance, 10 - std::sqrt(0.5f), 1e-3f);
}

// The standing capsule's queries: the first solid on its way, and the push out of an overlap.
TEST_F(PhysicsTest, ACapsuleSweepMeetsSolidsAndPassesZonesAndWhatItIgnores) {
  Object& wall = engine().create("Wall");
  wall.localPosition = {3, 1, 0};
  wall.add<BoxCollider>().size = {0.2f, 2, 4};
  zone("Coin", {1.5f, 0.5f, 0});
  Object& kid = walker("Kid", {0, 0, 0});
  frames(1);
  eng::Capsule c{0.25f, 1.2f, &kid};
  auto hit = eng::sweepCapsule(c, {0, 0.1f, 0}, {5, 0.1f, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, wall.get<BoxCollider>());
  EXPECT_NEAR(hit->fraction * 5, 3 - 0.1f - 0.25f, 0.01f);
  EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
  EXPECT_FALSE(eng::sweepCapsule(c, {0, 0.1f, 0}, {0, 0.1f, 3}).has_value());
  EXPECT_FALSE(eng::sweepCapsule(c, {0, 0.1f, 0}, {NAN, 0, 0}).has_value());
  c.ignore = &wall;
  EXPECT_FALSE(eng::sweepCapsule(c, {0, 0.1f, 0}, {5, 0.1f, 0}).has_value());
}

TEST_F(PhysicsTest, ACapsuleInsideASolidIsPushedOutTheShortWayNeverDown) {
  Object& block = engine().create("Block");
  block.localPosition = {0, 1, 0};
  block.add<BoxCollider>().size = {2, 2, 2};
  frames(1);
  const eng::Capsule c{0.25f, 1.2f, nullptr};
  Vec3 push = eng::pushOutOfSolids(c, {0.8f, 0.5f, 0});
  EXPECT_NEAR(push.x, 0.45f, 1e-3f) << testing::PrintToString(push);
  EXPECT_NEAR(push.y, 0, 1e-4f);
  push = eng::pushOutOfSolids(c, {0, 1.9f, 0});
  EXPECT_NEAR(push.y, 0.1f, 1e-3f) << "out of the top, the nearest face";
  push = eng::pushOutOfSolids(c, {0, 0.2f, 0});
  EXPECT_GE(push.y, 0) << "out of the bottom is into the ground: another way is taken";
  EXPECT_NEAR(push.length(), 1.25f, 1e-3f);
  EXPECT_EQ(eng::pushOutOfSolids(c, {3, 0.2f, 0}), Vec3{});
}

TEST_F(PhysicsTest, ForcesThatCannotBeUsedAreRefusedWithAnErrorLine) {
  Object& o = engine().create("Box");
  auto& b = o.add<Body>();
  b.useGravity = false;
  b.addForce({NAN, 0, 0});
  b.mass = 0;
  b.addForce({1, 0, 0});
  frames(2);
  EXPECT_EQ(b.velocity, Vec3::zero());
  int errors = 0;
  for (const auto& line : eng::log::lines())
    if (line.level == eng::LogLevel::Error && line.text.find("Body on \"Box\"") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 2);
}

}  // namespace physics_test
