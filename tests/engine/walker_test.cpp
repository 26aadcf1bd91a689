// The walking character's controller in the physics world: standing, falling, walls, steps,
// slopes, running, jumping, strafing, swimming, riding a platform, and bad places.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation.h"
#include "engine/character.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/tween.h"
#include "support/fixtures.h"
#include "walker_world.h"

namespace {

using eng::Object;
using eng::Vec3;

// Drives a box-shaped walker through small scenes of solid boxes and checks where it ends up and
// what its controller reports. A test builds its solids, puts the walker down with place(), lets
// some frames pass so that it settles, sets keys or axes on the shared input, runs more frames and
// compares positions. The walker's position is at its feet and its box is 0.5 m wide, so its side
// is 0.25 m from its position. An axis or key set once stays held through later place() calls
// until it is released or cleared; the base fixture clears the input before and after a test.
class Walker : public testing_support::WalkerWorld {
 protected:
  // A slab 1 m thick centred half a metre down, so its top is y = 0, the height the tests expect
  // underfoot. It reaches 30 m from the origin along x and z.
  Walker() { solidAt("Ground", {0, -0.5f, 0}, {60, 1, 60}); }

  // Samples the height after each single frame at 60 frames a second, because a peak inside one
  // long run would be missed. The starting height counts too, so the result is never below it.
  float highest(float secondsLong) {
    float top = walker.position().y;
    for (int i = 0; i < static_cast<int>(secondsLong * 60); ++i) {
      frames(1);
      top = std::max(top, walker.position().y);
    }
    return top;
  }
};

TEST_F(Walker, PutInTheAirItFallsAndStandsOnTheGroundExactly) {
  place({2, 5, 3});
  seconds(2);
  EXPECT_TRUE(controller.grounded());
  EXPECT_NEAR(walker.position().y, 0, 1e-4f);
  EXPECT_NEAR(walker.position().x, 2, 1e-5f);
  EXPECT_NEAR(walker.position().z, 3, 1e-5f);
  seconds(1);
  EXPECT_NEAR(walker.position().y, 0, 1e-4f) << "standing still does not creep";
}

TEST_F(Walker, InTheOpenAWalkCoversTheWalkingLawsDistanceExactly) {
  place({0, 0, 0});
  frames(2);
  eng::input().setVirtualAxis("Vertical", 1);
  seconds(1);
  // The tolerance is just over one frame of walking, 1.2 / 60 = 0.02 m, so one frame more or less
  // at the start still passes.
  EXPECT_NEAR(walker.position().x, 1.2f, 0.021f);
  EXPECT_NEAR(walker.position().y, 0, 1e-4f);
  EXPECT_NEAR(walker.position().z, 0, 1e-4f);
}

TEST_F(Walker, AWallStopsItOnItsSideAndAWalkAtAnAngleSlidesAlongIt) {
  solidAt("Wall", {3, 1, 0}, {0.3f, 2, 20});
  place({0, 0, 0});
  eng::input().setVirtualAxis("Vertical", 1);
  seconds(5);
  // The wall's near face is at 3 - 0.15 = 2.85 and the walker's side is 0.25 ahead of its
  // position, so it stops at about 2.6. Unhindered, 5 s would take it to x = 6.
  EXPECT_LT(walker.position().x, 3 - 0.15f - 0.25f + 1e-3f);
  EXPECT_GT(walker.position().x, 3 - 0.15f - 0.25f - 0.05f);
  place({0, 0, 0}, 60);  // towards the wall and along it to +z
  seconds(5);
  EXPECT_LT(walker.position().x, 2.6f);
  // The forward axis is still held. At yaw 60 the part of the walk along the wall is 1.2 * cos 60
  // = 0.6 m/s, about 3 m in 5 s; losing it on contact would leave z far short of 2.5.
  EXPECT_GT(walker.position().z, 2.5f) << "the walk goes on along the wall";
}

struct StepCase {
  const char* what;
  float height;
  bool climbs;
  float deck = 0;  // the edge stands on a deck this high, the walker with it
};

// Joins the walker's world to a parameter, so each case gets a fresh engine and walker.
class Steps : public Walker, public testing::WithParamInterface<StepCase> {};

TEST_P(Steps, EdgesUpToAStepHighAreSteppedOntoHigherOnesStop) {
  const StepCase& c = GetParam();
  if (c.deck > 0) solidAt("Deck", {2, c.deck - 0.1f, 0}, {8, 0.2f, 4});
  // The box is centred half its height above the deck, so it rests on it and its top is at deck +
  // height. A bench of 0.5 on a deck at 2 fills y from 2 to 2.5. It spans x from 2 to 4.
  solidAt("Step", {3, c.deck + c.height / 2, 0}, {2, c.height, 4});
  place({0, c.deck, 0});
  eng::input().setVirtualAxis("Vertical", 1);
  // Three seconds are 3.6 m of walking: far enough to be on top of the step, yet short of its far
  // edge at x = 4, where the walker would come down again.
  seconds(3);
  if (c.climbs) {
    EXPECT_NEAR(walker.position().y, c.deck + c.height, 1e-3f) << c.what;
    EXPECT_GT(walker.position().x, 2.5f) << c.what;
  } else {
    EXPECT_NEAR(walker.position().y, c.deck, 1e-3f) << c.what;
    EXPECT_LT(walker.position().x, 2.0f) << c.what;
  }
}

// The cases put the limit between 0.34 and 0.5 m. The two on a deck show that an edge is measured
// from what the walker stands on, not from the world's zero.
INSTANTIATE_TEST_SUITE_P(Heights, Steps,
                         testing::Values(StepCase{"a kerb", 0.15f, true}, StepCase{"a step", 0.34f, true},
                                         StepCase{"a bench", 0.5f, false}, StepCase{"a wall", 2, false},
                                         StepCase{"a kerb on a deck 2 m up", 0.2f, true, 2},
                                         StepCase{"a bench on a deck 2 m up", 0.5f, false, 2}));

TEST_F(Walker, AWalkOffAnEdgeFallsAndAGentleSlopeIsWalkedUpAndDown) {
  solidAt("Deck", {0, 1.9f, 0}, {4, 0.2f, 4});
  place({0, 2.5f, 0});
  seconds(1);
  EXPECT_NEAR(walker.position().y, 2, 1e-3f);
  eng::input().setVirtualAxis("Vertical", 1);
  // The deck ends at x = 2, so the 3.6 m walk carries the whole box past the edge.
  seconds(3);
  EXPECT_NEAR(walker.position().y, 0, 1e-3f) << "off the deck's edge and down to the ground";

  // A ramp of 20 degrees that comes out of the ground at x = -7.4 and rises towards -x.
  solidAt("Ramp", {-8, 0, 0}, {8, 0.4f, 4}, {0, 0, -20});
  // Yaw -90 turns it towards -x, and the forward axis set above is still held, so it walks
  // straight at the ramp.
  place({-6, 0, 0}, -90);
  seconds(3);
  const Vec3 up = walker.position();
  EXPECT_LT(up.x, -8.8f);
  // The height follows from the distance past the line where the ramp's top face meets the ground:
  // at x = -8.8 that is 1.38 m * tan 20, about 0.5 m.
  EXPECT_NEAR(up.y, (-7.42f - up.x) * std::tan(20 * eng::kDegToRad), 0.05f) << "on the ramp";
  // Only the facing changes, so it starts down from the point it had reached on the ramp.
  walker.setRotation(eng::Quat::euler(0, 90, 0));
  seconds(4);
  EXPECT_NEAR(walker.position().y, 0, 1e-3f) << "down the ramp and on along the ground";
}

TEST_F(Walker, ASlopeTooSteepIsNotStoodOn) {
  solidAt("Roof", {0, 2, 0}, {4, 0.2f, 4}, {0, 0, 65});
  place({0.2f, 4.5f, 0});
  seconds(3);
  EXPECT_NEAR(walker.position().y, 0, 1e-3f) << "slid down the steep roof to the ground";
}

TEST_F(Walker, LeftShiftRunsThreeTimesAsFastAndEAndQStrafe) {
  place({0, 0, 0});
  frames(1);
  eng::input().press("Left Shift");
  eng::input().setVirtualAxis("Vertical", 1);
  seconds(1);
  // Three times 1.2 m/s for one second. The tolerance is a little over one frame of running, 3.6 /
  // 60 = 0.06 m.
  EXPECT_NEAR(walker.position().x, 3.6f, 0.07f);
  // Drops both the run key and the forward axis, so the strafe is measured alone and at walking
  // speed.
  eng::input().clear();
  place({0, 0, 0});
  eng::input().press("E");
  seconds(1);
  EXPECT_NEAR(walker.position().z, -1.2f, 0.03f) << "E goes right";
  eng::input().release("E");
  // There is no place() here: Q starts from where E ended, so equal speeds both ways bring it back
  // to z = 0.
  eng::input().press("Q");
  seconds(1);
  EXPECT_NEAR(walker.position().z, 0, 0.03f) << "Q comes back left";
  eng::input().clear();
  place({0, 0, 0});
  eng::input().setVirtualAxis("Run", 1);  // the on-screen run button, held
  eng::input().setVirtualAxis("Vertical", 1);
  seconds(1);
  EXPECT_NEAR(walker.position().x, 3.6f, 0.07f);
}

TEST_F(Walker, SpaceJumpsAMetreAndLandsWhereItJumped) {
  place({1, 0, 1});
  frames(2);
  eng::input().tap("Space");
  // Two seconds cover the rise and the landing, so the checks below see the walker after the jump.
  const float top = highest(2);
  EXPECT_NEAR(top, 1, 0.05f);
  EXPECT_TRUE(controller.grounded());
  EXPECT_NEAR(walker.position().y, 0, 1e-4f);
  EXPECT_NEAR(walker.position().x, 1, 1e-5f);
  EXPECT_NEAR(walker.position().z, 1, 1e-5f);
  eng::input().setVirtualAxis("Jump", 1);  // the on-screen button, held: one jump
  // The peak shows that holding the button adds no height; HoldingSpaceJumpsOnce counts the
  // take-offs for a held key.
  const float again = highest(3);
  EXPECT_NEAR(again, 1, 0.05f);
  EXPECT_NEAR(walker.position().y, 0, 1e-4f);
}

TEST_F(Walker, ASwimmerFloatsWhereItGotInAndGravityLeavesItThere) {
  place({0, 0.5f, 0});
  frames(1);
  // A frame has run since place(), with nothing under the walker. Setting the height again just
  // before enterWater() makes the water line exactly 0.5, which the check below needs. This scene
  // has no body of water, so the test calls enterWater() and leaveWater() itself.
  walker.setPosition({0, 0.5f, 0});
  controller.enterWater();
  eng::input().setVirtualAxis("Vertical", 1);
  seconds(2);
  EXPECT_NEAR(walker.position().y, 0.5f, 1e-4f);
  EXPECT_GT(walker.position().x, 2);
  controller.leaveWater();
  eng::input().clear();
  seconds(2);
  EXPECT_NEAR(walker.position().y, 0, 1e-4f) << "out of the water it stands on the ground again";
}

TEST_F(Walker, WhatItStandsOnCarriesIt) {
  Object& floor = solidAt("CabinFloor", {0, 0.05f, 0}, {2, 0.1f, 2});
  place({0, 0.5f, 0});
  seconds(1);
  ASSERT_NEAR(walker.position().y, 0.1f, 1e-3f);
  // The floor rises 5 m in 2 s, and the half second after that lets the ride end before the check.
  // Its top goes from 0.1 to 5.1.
  eng::tweenMoveBy(floor, {0, 5, 0}, eng::TweenSettings{2, 0, eng::Ease::Linear, eng::Loop::None, ""});
  seconds(2.5f);
  EXPECT_NEAR(walker.position().y, 5.1f, 0.05f);
  EXPECT_NEAR(walker.position().x, 0, 1e-3f);
}

// What the controller decides is published for the animator, the sounds and scripts: its
// footing, what it stands on, and the velocity of its own motion (never of what carries it).
TEST_F(Walker, ItPublishesItsFootingWhatItStandsOnAndItsOwnVelocity) {
  place({0, 0, 0});
  frames(2);
  EXPECT_EQ(controller.footing(), eng::Footing::Ground);
  EXPECT_TRUE(controller.grounded());
  EXPECT_EQ(controller.standingOn()->name, "Ground");
  EXPECT_TRUE(eng::nearlyEqual(controller.velocity(), {}, 1e-5f));

  eng::input().setVirtualAxis("Vertical", 1);
  frames(10);
  EXPECT_TRUE(eng::nearlyEqual(controller.velocity(), {1.2f, 0, 0}, 1e-3f))
      << testing::PrintToString(controller.velocity());
  // Without the forward axis the next velocity belongs to the jump alone.
  eng::input().clear();

  eng::input().tap("Space");
  frames(3);
  EXPECT_EQ(controller.footing(), eng::Footing::Air);
  EXPECT_FALSE(controller.grounded());
  EXPECT_EQ(controller.standingOn().get(), nullptr);
  // For scale, under 9.81 m/s² a jump of 1 m leaves the ground at about 4.4 m/s and still has
  // about 3.9 m/s three frames later.
  EXPECT_GT(controller.velocity().y, 3);
  seconds(2);
  EXPECT_EQ(controller.footing(), eng::Footing::Ground);

  solidAt("Roof", {10, 2, 0}, {4, 0.2f, 4}, {0, 0, 65});
  place({10.2f, 4.5f, 0});
  bool slid = false;
  // Steep footing lasts only while the walker slides, so it is looked for frame by frame, for at
  // most 2 s. The footing is tested first because standingOn() holds nothing while the walker is
  // in the air.
  for (int f = 0; f < 120 && !slid; ++f) {
    frames(1);
    slid = controller.footing() == eng::Footing::Steep && controller.standingOn()->name == "Roof";
  }
  EXPECT_TRUE(slid) << "on the steep roof, sliding down it";
  seconds(2);
  EXPECT_EQ(controller.footing(), eng::Footing::Ground);

  controller.enterWater();
  frames(1);
  EXPECT_EQ(controller.footing(), eng::Footing::Water);
  // The ground is still right under its feet, but in water it counts as standing on nothing.
  EXPECT_EQ(controller.standingOn().get(), nullptr);
  controller.leaveWater();

  Object& floor = solidAt("CabinFloor", {20, 0.05f, 0}, {2, 0.1f, 2});
  place({20, 0.5f, 0});
  seconds(1);
  eng::tweenMoveBy(floor, {4, 0, 0}, eng::TweenSettings{2, 0, eng::Ease::Linear, eng::Loop::None, ""});
  // Checked halfway through the 2 s move, while the floor is still going at 2 m/s: the walker is
  // near x = 22 and its own velocity must still read zero.
  seconds(1);
  EXPECT_GT(walker.position().x, 21.5f) << "carried along";
  EXPECT_EQ(controller.standingOn()->name, "CabinFloor");
  EXPECT_TRUE(eng::nearlyEqual(controller.velocity(), {}, 1e-3f)) << testing::PrintToString(controller.velocity());
}

// The walker's figure walks at the speed its controller walks it: carried on a moving floor it
// stands, though it moves through the world as fast as a run.
TEST_F(Walker, ItsFigureWalksAtItsControllersSpeedNotAtWhatCarriesIt) {
  auto& figure = walker.add<eng::Animator>();
  // This is the animator's own controller member, not the fixture's character controller. Its one
  // state uses locomotion.
  figure.controller = std::make_shared<const eng::AnimController>(
      "Locomotion", std::vector<eng::AnimState>{{"Locomotion", eng::Motion::Locomotion}});
  figure.avatar = std::make_shared<const eng::Avatar>("Body", eng::Skeleton::build({.height = 1.2f}));
  Object& floor = solidAt("Conveyor", {0, 0.05f, 0}, {40, 0.1f, 4});
  place({-15, 0.5f, 0});
  seconds(1);
  // 30 m in 10 s is 3 m/s, and the move outlasts both checks, so the floor is still carrying the
  // walker at each of them.
  eng::tweenMoveBy(floor, {30, 0, 0}, eng::TweenSettings{10, 0, eng::Ease::Linear, eng::Loop::None, ""});
  seconds(2);
  EXPECT_LT(figure.speed(), 0.05f) << "carried at 3 m/s, it stands";
  eng::input().setVirtualAxis("Vertical", 1);
  seconds(1);
  // Through the world it now moves at about 4.2 m/s, 3 from the floor and 1.2 from its own walk;
  // only the 1.2 may reach the figure.
  EXPECT_NEAR(figure.speed(), 1.2f, 0.05f) << "walking on the moving floor";
}

// A walker standing still is left where it stands while nothing about it changes; whatever
// does change reaches it in the next frame as it would a walker in motion.
TEST_F(Walker, AtRestItStillMeetsWhatComesAndFallsWhenItsGroundGoes) {
  Object& deck = solidAt("Deck", {0, 1.9f, 0}, {4, 0.2f, 4});
  place({0, 2.5f, 0});
  seconds(1);
  ASSERT_NEAR(walker.position().y, 2, 1e-3f);
  // A crate slid into it at rest pushes it aside.
  Object& crate = solidAt("Crate", {3, 2.5f, 0}, {1, 1, 1});
  seconds(0.5f);
  crate.setPosition({0.6f, 2.5f, 0});
  // A single frame, so a resting walker that noticed the crate late would fail. The crate's near
  // face is now at x = 0.1, 0.15 m inside the walker's box, and the walker has to move back to
  // about -0.15.
  frames(1);
  EXPECT_LT(walker.position().x, 0.6f - 0.5f - 0.25f + 1e-3f) << testing::PrintToString(walker.position());
  seconds(0.5f);
  const Vec3 aside = walker.position();
  seconds(0.5f);
  EXPECT_TRUE(eng::nearlyEqual(walker.position(), aside, 1e-6f)) << "at rest again";
  // Its ground switched off, it falls to the ground below.
  deck.get<eng::BoxCollider>()->setEnabled(false);
  seconds(2);
  EXPECT_NEAR(walker.position().y, 0, 1e-3f);
  EXPECT_EQ(controller.footing(), eng::Footing::Ground);
  EXPECT_EQ(controller.standingOn()->name, "Ground");
}

TEST_F(Walker, PutInsideASolidItIsPushedOutAndNeverThroughTheGround) {
  solidAt("Kiosk", {0, 1.5f, 0}, {4, 3, 3});
  place({1.5f, 0, 0.2f});
  frames(2);
  const Vec3 p = walker.position();
  ASSERT_TRUE(eng::isFinite(p));
  EXPECT_GE(p.y, -1e-4f);
  // Leaving by the +x, +z or -z side or by the top is accepted. The nearest way out is +x, 0.75 m
  // to x = 2.25. The -x side is not listed, being the farthest at 3.75 m.
  EXPECT_TRUE(p.x >= 2 + 0.25f - 1e-3f || p.z >= 1.5f + 0.25f - 1e-3f || p.z <= -1.5f - 0.25f + 1e-3f ||
              p.y >= 3 - 1e-3f)
      << testing::PrintToString(p);
}

TEST_F(Walker, BelowTheWorldItIsPutBackAtItsStartWithAnErrorLine) {
  place({4, 0, 4});
  // The controller runs at (4, 0, 4) before the walker is moved, which is where it has to come
  // back to.
  frames(2);
  walker.setPosition({20, -60, 20});
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(walker.position(), {4, 0, 4}, 1e-3f)) << testing::PrintToString(walker.position());
  bool said = false;
  for (const eng::LogLine& l : eng::log::lines())
    said |= l.level == eng::LogLevel::Error && l.text.find("fell below the world") != std::string::npos;
  EXPECT_TRUE(said);
  // The height here is an ordinary 0, so a test for being too low would not catch this position;
  // it has to be recognised as not finite.
  walker.setPosition({NAN, 0, 0});
  frames(1);
  EXPECT_TRUE(eng::isFinite(walker.position()));
}

TEST_F(Walker, WalkingOffAKerbItStaysOnTheGroundEveryFrame) {
  solidAt("Kerb", {0, 0.1f, 0}, {4, 0.2f, 4});
  place({1, 0.2f, 0});
  seconds(0.5f);
  ASSERT_TRUE(controller.grounded());
  eng::input().setVirtualAxis("Vertical", 1);
  // Checked in each frame rather than at the end, because a short drop would show as only a few
  // frames in the air. The box leaves the 0.2 m kerb at about x = 2.25, well within these 2 s of
  // walking, and must keep its footing while it comes down.
  for (int frame = 0; frame < 120; ++frame) {
    frames(1);
    ASSERT_TRUE(controller.grounded()) << "frame " << frame << " at " << testing::PrintToString(walker.position());
  }
  EXPECT_GT(walker.position().x, 2.5f);
  EXPECT_NEAR(walker.position().y, 0, 1e-3f) << "down off the kerb";
}

struct SlopeCase {
  float degrees;
  bool stoodOn;
};

class Slopes : public Walker, public testing::WithParamInterface<SlopeCase> {};

// Either side of the controller's 50 degree limit: dropped onto a slope, the walker keeps its
// place on the gentler one and slides down the steeper one to the ground.
TEST_P(Slopes, AtMostTheSlopeLimitIsStoodOnSteeperIsSlidDown) {
  const SlopeCase& c = GetParam();
  solidAt("Slope", {0, 2, 0}, {10, 0.4f, 4}, {0, 0, c.degrees});
  place({0, 5, 0});
  seconds(1.5f);
  // After 1.5 s the fall is over on the gentler slope; this is the place it must still hold 2 s
  // later.
  const Vec3 landed = walker.position();
  seconds(2);
  if (c.stoodOn) {
    EXPECT_TRUE(controller.grounded()) << c.degrees;
    // Rules out a walker that slid to the ground early and then stood still there, which the
    // comparison below would accept.
    EXPECT_GT(landed.y, 1.5f) << c.degrees;
    EXPECT_TRUE(eng::nearlyEqual(walker.position(), landed, 2e-3f))
        << c.degrees << " degrees: from " << testing::PrintToString(landed) << " to "
        << testing::PrintToString(walker.position());
  } else {
    EXPECT_NEAR(walker.position().y, 0, 1e-3f) << c.degrees << " degrees: slid down to the ground";
    EXPECT_TRUE(controller.grounded()) << c.degrees << " degrees: at the foot of the slope it stands";
  }
}

INSTANTIATE_TEST_SUITE_P(Degrees, Slopes, testing::Values(SlopeCase{45, true}, SlopeCase{55, false}));

TEST_F(Walker, InACornerOnePushOutClearsBothWalls) {
  solidAt("WallX", {1.15f, 1, 0}, {0.3f, 2, 6});  // its face at x = 1
  solidAt("WallZ", {0, 1, 1.15f}, {6, 2, 0.3f});  // its face at z = 1
  // Run first in the open, so that the next place() is a sudden move into the corner.
  place({-2, 0, -2});
  frames(2);
  place({0.85f, 0, 0.8f});  // into the first by 0.1, the second by 0.05
  // Only one frame is allowed, so clearing one wall now and the other in the next frame is not
  // enough. Both limits are 1 - 0.25 = 0.75.
  frames(1);
  const Vec3 p = walker.position();
  EXPECT_LE(p.x, 0.75f + 2e-3f) << testing::PrintToString(p);
  EXPECT_LE(p.z, 0.75f + 2e-3f) << testing::PrintToString(p);
  EXPECT_NEAR(p.y, 0, 1e-3f);
}

TEST_F(Walker, AfterWalkingAwayAFallBelowTheWorldPutsItBackAtItsStartPoint) {
  place({26, 0, 0});  // 4 m short of the ground's edge
  frames(2);
  eng::input().setVirtualAxis("Vertical", 1);
  eng::input().press("Left Shift");
  // Stops once it is 20 m down, or after 10 s at the latest, so a walker that never falls fails
  // the assertion below instead of hanging the test.
  for (int frame = 0; frame < 600 && walker.position().y > -20; ++frame) frames(1);
  ASSERT_LT(walker.position().y, -20) << "it walked off the edge and fell";
  eng::input().clear();
  // Ends in the frame that puts it back, or after 10 s. It must return to x = 26, where it was
  // placed, not to the ground's edge at x = 30 where it last stood.
  for (int frame = 0; frame < 600 && walker.position().y < -1; ++frame) frames(1);
  EXPECT_TRUE(eng::nearlyEqual(walker.position(), {26, 0, 0}, 1e-3f)) << testing::PrintToString(walker.position());
  EXPECT_TRUE(controller.grounded());
}

TEST_F(Walker, AFloorMovingSidewaysCarriesIt) {
  Object& floor = solidAt("Raft", {0, 0.05f, 0}, {2, 0.1f, 2});
  place({0, 0.5f, 0});
  seconds(1);
  ASSERT_NEAR(walker.position().y, 0.1f, 1e-3f);
  eng::tweenMoveBy(floor, {3, 0, -2}, eng::TweenSettings{2, 0, eng::Ease::Linear, eng::Loop::None, ""});
  // Half a second longer than the move, so the walker is compared with the raft's final place: 3 m
  // along x and 2 m towards -z.
  seconds(2.5f);
  EXPECT_NEAR(walker.position().x, 3, 0.05f);
  EXPECT_NEAR(walker.position().z, -2, 0.05f);
  EXPECT_NEAR(walker.position().y, 0.1f, 1e-3f);
}

class SwimmerMoved : public Walker, public testing::WithParamInterface<float> {};

// Moved off its water line (a wave, game code), a swimmer floats back to it at a swimmer's pace.
TEST_P(SwimmerMoved, ItFloatsBackToItsWaterLine) {
  place({0, 0.5f, 0});
  frames(1);
  walker.setPosition({0, 0.5f, 0});
  controller.enterWater();
  frames(2);
  // The move comes after enterWater(), so the water line stays at 0.5. The offsets put the walker
  // at 1.3, above the line, and at 0.2, below it but still clear of the ground.
  walker.setPosition({0, 0.5f + GetParam(), 0});
  frames(1);
  // One frame may bring it back by at most 2 m/s / 60, about 0.033 m. At that pace the larger
  // offset of 0.8 m takes 0.4 s, within the second that follows.
  EXPECT_LE(std::fabs(walker.position().y - (0.5f + GetParam())), 2.0f / 60 + 1e-4f) << "not in one jump";
  EXPECT_GT(std::fabs(walker.position().y - (0.5f + GetParam())), 1e-3f) << "on its way back";
  seconds(1);
  EXPECT_NEAR(walker.position().y, 0.5f, 1e-4f);
  EXPECT_TRUE(controller.swimming());
}

INSTANTIATE_TEST_SUITE_P(Offsets, SwimmerMoved, testing::Values(0.8f, -0.3f));

TEST_F(Walker, HoldingSpaceJumpsOnce) {
  place({0, 0, 0});
  frames(2);
  eng::input().press("Space");
  int takeOffs = 0;
  // Read after the walker has settled and before the first counted frame, so the first take-off is
  // seen as a change.
  bool wasGrounded = controller.grounded();
  for (int frame = 0; frame < 240; ++frame) {
    frames(1);
    // Adds one only in a frame that goes from grounded to not grounded, so time in the air is not
    // counted again. Over 4 s, a walker that hopped again on landing would give more than one.
    takeOffs += wasGrounded && !controller.grounded();
    wasGrounded = controller.grounded();
  }
  EXPECT_EQ(takeOffs, 1);
  EXPECT_NEAR(walker.position().y, 0, 1e-4f);
}

}  // namespace
