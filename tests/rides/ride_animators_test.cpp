// The nine fair-ride animators on the park's own ride models.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/fair_rides.h"
#include "engine/log.h"
#include "engine/time.h"
#include "rides/RideBreakdancer.h"
#include "rides/RideOctopus.h"
#include "rides/RideFlyaway.h"
#include "support/fields.h"
#include "support/fixtures.h"

namespace {

using eng::Object;
using eng::Quat;
using eng::Vec3;
using Builder = Object& (*)(eng::Engine&, Object&, Vec3);

using testing_support::Fields;

// Builds the fair rides from their content builders, runs whole frames and compares the local
// rotations and named fields that the ride scripts write with values worked out here. The early
// tests pin the first frame, pausing and angle ranges; later ones follow a ride through its cycle,
// its disabling or its random set-up. Rides built alone start from a fresh object, while the
// ParkRides tests look at the ones standing in the real park. Expected angles are in degrees, but
// the phases given to sine are in radians and grow by rate times this frame time, which must match
// the clock's own step.
constexpr float kDt = 1.0f / 60.0f;

// One row per checked piece, so a ride with several moving parts has several rows. A rate times
// kDt is one step: 30 degrees a second gives 0.5 degrees, and a ride that steps twice at 60 gives
// 2.
struct FirstFrame {
  const char* ride;
  Builder build;
  const char* piece;  // below the ride's root
  Vec3 euler;         // its local rotation after the first frame
};

// Rides with a start step advance twice in their first frame, the other four once.
const FirstFrame kFirstFrames[] = {
    {"Autoscooter", content::fair::autoscooterRide, "wagen_center", {0, 25 * kDt, 0}},
    {"Breakdancer", content::fair::breakdancerRide, "plattform_typ_01a/teller_null/teller", {0, 2 * 60 * kDt, 0}},
    {"Breakdancer crosses",
     content::fair::breakdancerRide,
     "plattform_typ_01a/teller_null/teller/kreuz_03",
     {0, -2 * 210 * kDt, 0}},
    {"Dampfkarussell", content::fair::dampfkarussellRide, "teller", {0, 30 * kDt, 0}},
    {"Flyaway", content::fair::flyawayRide, "plattform/arm/teller", {0, 100 * kDt, 0}},
    {"Flyaway gondola", content::fair::flyawayRide, "plattform/arm/teller/teller_arm_18/gondel", {0, 10, 0}},
    {"Frisbee", content::fair::frisbeeRide, "arm/gondel", {0, 2 * 80 * kDt, 0}},
    {"Frisbee arm", content::fair::frisbeeRide, "arm", {0, 0, 90 * std::sin(kDt)}},
    {"Octopus", content::fair::octopusRide, "dreharm", {0, 2 * 65 * kDt, 0}},
    {"Octopus arm 2", content::fair::octopusRide, "dreharm/arm_2", {0, 90, 22 - (11 * std::sin(2 * kDt) + 11)}},
    {"Schiffschaukel", content::fair::schiffschaukelRide, "plattform/staender/gondel_arm", {0, 0, 0}},
    {"Topscan", content::fair::topscanRide, "arm", {0, 2 * 50 * kDt, 0}},
    {"Topscan gondola", content::fair::topscanRide, "arm/kreuz/gondel_2", {0, 60, 60 * std::sin(2 * kDt + 60)}},
    // The first step pauses and flips the direction; the second turns towards negative angles.
    {"Topspin", content::fair::topspinRide, "rotationsarm_achse", {-60 * kDt, 0, 0}},
    {"Topspin gondola",
     content::fair::topspinRide,
     "rotationsarm_achse/gondel",
     {45 * std::sin(5 * kDt) + 60 * kDt, 0, 0}},
};

class RideAnimators : public testing_support::EngineTest {
 protected:
  // Each call makes a new "Fair" parent and puts the ride at the origin, so several rides in one
  // test share a place but not a parent.
  Object& build(Builder b) { return b(engine(), engine().create("Fair"), {}); }
  // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value; the
  // identity returned after a failure only avoids a null dereference.
  static Quat local(const Object& root, const char* path) {
    const Object* o = root.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->localRotation : Quat{};
  }
};

class RideFirstFrame : public RideAnimators, public testing::WithParamInterface<FirstFrame> {};

// Compares quaternions rather than Euler angles, which can describe one rotation in several ways;
// the angles are printed only to make a failure readable.
TEST_P(RideFirstFrame, StepsOnceOrTwiceWithTheSameFrameTime) {
  const FirstFrame& c = GetParam();
  Object& root = build(c.build);
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(local(root, c.piece), Quat::euler(c.euler), 1e-5f))
      << c.ride << ": " << testing::PrintToString(local(root, c.piece).eulerAngles());
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so two rows may not share a ride text.
INSTANTIATE_TEST_SUITE_P(All, RideFirstFrame, testing::ValuesIn(kFirstFrames), [](const auto& info) {
  std::string n = info.param.ride;
  for (char& ch : n)
    if (ch == ' ') ch = '_';
  return n;
});

// The order matters: the pause test takes roots[8] to be the Topspin, the last entry here.
const Builder kAll[] = {
    content::fair::autoscooterRide,    content::fair::breakdancerRide, content::fair::dampfkarussellRide,
    content::fair::flyawayRide,        content::fair::frisbeeRide,     content::fair::octopusRide,
    content::fair::schiffschaukelRide, content::fair::topscanRide,     content::fair::topspinRide};

// Appends parent before children, in child order. Two lists can be compared index by index only
// while the tree keeps its shape between the calls.
void collectPoses(const Object& o, std::vector<Quat>& out) {
  out.push_back(o.localRotation);
  for (const Object* c : o.children()) collectPoses(*c, out);
}

TEST_F(RideAnimators, AtTimeScaleZeroEveryPoseAndTimerHolds) {
  std::vector<Object*> roots;
  for (Builder b : kAll) roots.push_back(&build(b));
  seconds(7);  // the Flyaway is rising, the Topspin running
  eng::setTimeScale(0);
  frames(1);  // a step at time scale 0 still writes: from here on nothing may change
  std::vector<Quat> before;
  for (Object* r : roots) collectPoses(*r, before);
  // Relies on the ride script being the last component added to the root; a component added after
  // it would be read instead.
  const double timer = Fields(*roots[8]->components().back())["arm_timer"];
  frames(120);
  std::vector<Quat> after;
  for (Object* r : roots) collectPoses(*r, after);
  // Must be fatal, as the loop below indexes both lists by the size of the first. The comparison
  // there is exact, so even the smallest drift during the pause is caught.
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_TRUE(before[i].w == after[i].w && before[i].x == after[i].x && before[i].y == after[i].y &&
                before[i].z == after[i].z)
        << "piece " << i;
  EXPECT_EQ(Fields(*roots[8]->components().back())["arm_timer"], timer);
}

// A negative rate wraps into (-360, 0] and a positive one into [0, 360). The 1200 frames are 20 s,
// in which the Breakdancer's crosses at 210 degrees a second turn 4200 degrees, over eleven full
// turns, so the wrap is crossed many times.
TEST_F(RideAnimators, SpinsStayInTheirHalfOpenRangeBySignOfRate) {
  auto* breakdancer = build(content::fair::breakdancerRide).get<RideBreakdancer>();
  auto* octopus = build(content::fair::octopusRide).get<RideOctopus>();
  for (int f = 0; f < 1200; ++f) {
    frames(1);
    const Fields b(*breakdancer), o(*octopus);
    ASSERT_GT(b["kreuz_rotation"], -360);
    ASSERT_LE(b["kreuz_rotation"], 0);
    ASSERT_GT(o["kreuz_rot"], -360);
    ASSERT_LE(o["kreuz_rot"], 0);
    ASSERT_GE(b["teller_rotation"], 0);
    ASSERT_LT(b["teller_rotation"], 360);
    // The Octopus arm swings as 11 times a sine plus 11, so it is bounded by 0 and 22 and needs no
    // wrap.
    ASSERT_GE(o["arm_rot"], 0);
    ASSERT_LE(o["arm_rot"], 22);
  }
}

// Modes run 0 waiting at the bottom, 1 rising, 2 waiting at the top, 3 sinking. The boom is not
// clamped at a limit: from 0, 87 steps of 6/7 reach about 74.57 and the 88th about 75.43, and the
// descent starts from that value. Each overshoot must therefore be smaller than one step.
TEST_F(RideAnimators, FlyawayBoomOvershootsBothEndsAndGoesOnFromThere) {
  engine().clock.frameTime = 1.0f / 7.0f;  // steps of 6/7 degree never land on 75 or 0.01
  auto* fly = build(content::fair::flyawayRide).get<RideFlyaway>();
  const float step = 6.0f / 7.0f;
  int lastMode = 0;
  int cycles = 0;
  for (int f = 0; f < 7 * 100 && cycles < 2; ++f) {
    frames(1);
    const Fields s(*fly);
    const int mode = static_cast<int>(s["arm_mode"]);
    if (mode == 2 && lastMode == 1) {
      EXPECT_GT(s["arm_rot"], 75);
      EXPECT_LT(s["arm_rot"], 75 + step);
      // The wait at the top has to start from zero on the very frame the mode changes, or it would
      // be cut short.
      EXPECT_EQ(s["arm_timer"], 0);
    }
    if (mode == 0 && lastMode == 3) {
      EXPECT_LT(s["arm_rot"], 0.01);
      EXPECT_GT(s["arm_rot"], 0.01 - step);
      ++cycles;
    }
    lastMode = mode;
  }
  EXPECT_EQ(cycles, 2) << "two cycles of about 35 s each within 100 s";
}

// The gondola's local angle is its own swing minus the arm's angle, so the arm's turning does not
// tip it over. The first run lasts at least 16 s, which leaves the arm still turning at 10 s
// whatever was drawn.
TEST_F(RideAnimators, TopspinFirstRunGoesNegativeAndTheGondolaCancelsTheArm) {
  Object& root = build(content::fair::topspinRide);
  const eng::Component& spin = *root.components().back();
  seconds(10);  // inside the first run of at least 16 s
  const Fields s(spin);
  EXPECT_EQ(s["arm_mode"], 1);
  EXPECT_EQ(s["arm_direction"], 0);
  EXPECT_LT(s["arm_rot"], -590);  // about −60 °/s for ten seconds, unwrapped
  const float arm = static_cast<float>(s["arm_rot"]);
  // The script poses the gondola first and advances the phase afterwards, so the stored phase is
  // already one step ahead of the pose. One step of 5 * kDt, about 0.083, is taken off again.
  const float phaseBefore = static_cast<float>(s["gondel_sin"]) - eng::wrap360(5 * kDt);
  EXPECT_TRUE(eng::nearlyEqual(local(root, "rotationsarm_achse/gondel"),
                               Quat::euler(45 * std::sin(phaseBefore) - arm, 0, 0), 1e-3f));
}

// Disabling straightens the arm at once but keeps the phase, so the first frame after enabling
// jumps back to the angle of that phase instead of starting from zero.
TEST_F(RideAnimators, SwingBoatHangsStraightWhileDisabledAndJumpsBackToItsKeptPhase) {
  Object& root = build(content::fair::schiffschaukelRide);
  const char* arm = "plattform/staender/gondel_arm";
  frames(30);
  EXPECT_FALSE(eng::nearlyEqual(local(root, arm), Quat::identity()));
  // Read before the root is switched off; it is the phase the next step will use, so the pose
  // after re-enabling needs no correction.
  const double phase = Fields(*root.components().back())["gondelarm_sin"];
  root.setActive(false);
  EXPECT_TRUE(eng::nearlyEqual(local(root, arm), Quat::identity()));
  frames(60);
  EXPECT_TRUE(eng::nearlyEqual(local(root, arm), Quat::identity()));
  root.setActive(true);
  frames(1);
  EXPECT_TRUE(eng::nearlyEqual(local(root, arm), Quat::euler(0, 0, 80 * std::sin(static_cast<float>(phase))), 1e-4f));
}

// A second generator with the same seed repeats the draws, so the order is part of the check: for
// each gondola three phases, then three speeds. An extra draw or a swapped one would shift the
// values that follow. The seed has to be set before the build, which already makes the draws.
TEST_F(RideAnimators, BreakdancerDrawsItsSetUpInOrderFromTheSeededGenerator) {
  engine().random.reseed(7);
  eng::Random expected(7);
  auto* b = build(content::fair::breakdancerRide).get<RideBreakdancer>();
  const Fields s(*b);
  for (int i = 0; i < RideBreakdancer::kGondolas; ++i) {
    const std::string n = "[" + std::to_string(i) + "]";
    // Start angles repeat in fours: gondola 6 gets 90 * 2 = 180 degrees.
    EXPECT_NEAR(s["gondel_start_rot" + n], 90 * (i % 4), 1e-3);
    for (const char* f : {"gondel_sin1", "gondel_sin2", "gondel_sin3"})
      EXPECT_EQ(s[f + n], expected.range(0.0f, 360.0f)) << f << n;
    for (const char* f : {"gondel_add1", "gondel_add2", "gondel_add3"})
      EXPECT_EQ(s[f + n], expected.range(0.2f, 3.0f)) << f << n;
  }
}

TEST_F(RideAnimators, AMissingPieceIsOneErrorLineAndTheRideStandsStill) {
  Object& bare = engine().create("BareFlyaway");
  // The object is inactive while the script is added, so its pieces are looked up only when it is
  // switched on.
  bare.setActive(false);
  bare.add<RideFlyaway>();
  bare.setActive(true);
  Object& octo = build(content::fair::octopusRide);
  // The borrowed pieces still belong to this ride; switched off, it cannot turn the hub itself and
  // spoil the check below.
  octo.setActive(false);
  // Rebuilt with three arms only: a fourth is missing.
  Object& short3 = engine().create("ShortOctopus");
  short3.setActive(false);
  auto& ride = short3.add<RideOctopus>();
  ride.dreharm = octo.find("dreharm");
  for (const char* a : {"dreharm/arm_1", "dreharm/arm_2", "dreharm/arm_3"}) {
    ride.arm.push_back(octo.find(a));
    ride.kreuz.push_back(octo.find((std::string(a) + "/kreuz").c_str()));
  }
  const Quat hub = octo.find("dreharm")->localRotation;
  short3.setActive(true);
  frames(30);
  EXPECT_TRUE(
      eng::log::contains("RideFlyaway on \"BareFlyaway\": no piece at \"plattform/arm\"; the ride stands still"));
  EXPECT_TRUE(eng::log::contains("RideOctopus on \"ShortOctopus\": no piece set for arm[3]; the ride stands still"));
  // The hub was set and could have turned, so this shows that one missing arm stops the whole ride
  // and not just that arm.
  EXPECT_TRUE(eng::nearlyEqual(octo.find("dreharm")->localRotation, hub));
}

}  // namespace

#include "content/scenes.h"
#include "support/park.h"
#include "rides/RideDampfkarussell.h"

namespace {

using ParkRides = testing_support::RealParkTest;

// Poses are taken before and after half a second, and one changed piece is enough for a ride to
// count as turning. The log is searched as well, since a ride lacking a piece stands still and
// says so.
TEST_F(ParkRides, AllNineTurnInThePark) {
  const char* rides[] = {"Autoscooter", "Breakdancer",    "Dampfkarussell", "Flyaway", "Frisbee",
                         "Octopus",     "Schiffschaukel", "Topscan",        "Topspin"};
  std::vector<std::vector<Quat>> before;
  for (const char* r : rides) {
    Object* o = engine().find(r);
    ASSERT_NE(o, nullptr) << r;
    before.emplace_back();
    collectPoses(*o, before.back());
  }
  frames(30);
  for (size_t i = 0; i < std::size(rides); ++i) {
    std::vector<Quat> now;
    collectPoses(*engine().find(rides[i]), now);
    bool moved = false;
    for (size_t k = 0; k < now.size(); ++k) moved = moved || !eng::nearlyEqual(now[k], before[i][k], 1e-6f);
    EXPECT_TRUE(moved) << rides[i];
  }
  for (const auto& line : eng::log::lines()) EXPECT_EQ(line.text.find("the ride stands still"), std::string::npos);
}

// The seat hangs several levels below the carousel, so it moves only if the turn is passed down
// the hierarchy. After a quarter turn the flattened offsets are at right angles and their dot
// product is near 0, while the height is unchanged.
TEST_F(ParkRides, TheSwingCarouselsSeatsTurnWithItsTurntable) {
  Object* carousel = engine().find("SwingCorsel");
  ASSERT_NE(carousel, nullptr);
  ASSERT_NE(carousel->get<RideDampfkarussell>(), nullptr);
  const Object* seat = carousel->find("Crown/Chair0/Hang/PlayerSittingPos");
  ASSERT_NE(seat, nullptr);
  const Vec3 centre = carousel->position();
  const Vec3 a = seat->position() - centre;
  seconds(3);  // 90 degrees at 30 °/s
  const Vec3 b = seat->position() - centre;
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(eng::dot(Vec3{a.x, 0, a.z}, Vec3{b.x, 0, b.z}), 0, 0.1f);
}

// The pendulum rides swing about their arm's z axis, so whatever hangs from the arm sweeps the
// plane square to it: the legs of the frame must stand off that plane, at the axle's ends, or
// the hull and the rod pass through them.
struct Pendulum {
  const char* ride;
  Builder build;
  const char* arm;
  std::vector<const char*> legs;
  float clearance;  // half the width of what swings, across the swing
};

// Takes twelve samples 20 frames apart, 4 s of swinging, because the arm's pose changes while its
// axle should not.
TEST_F(RideAnimators, PendulumsSwingClearOfTheirLegs) {
  const Pendulum cases[] = {
      {"Schiffschaukel",
       content::fair::schiffschaukelRide,
       "plattform/staender/gondel_arm",
       {"plattform/staender/LeftFrame", "plattform/staender/RightFrame"},
       1.0f},
      {"Frisbee", content::fair::frisbeeRide, "arm", {"LeftLeg", "RightLeg"}, 2.0f},
  };
  for (const Pendulum& c : cases) {
    Object& root = build(c.build);
    for (int f = 0; f < 240; f += 20) {
      frames(20);
      const Object* arm = root.find(c.arm);
      ASSERT_NE(arm, nullptr) << c.ride;
      const Vec3 axle = arm->rotation() * Vec3::forward();
      for (const char* leg : c.legs) {
        const Object* l = root.find(leg);
        ASSERT_NE(l, nullptr) << c.ride << " " << leg;
        // Projecting the offset from arm to leg on the axle gives the distance from the plane of
        // the swing; the absolute value lets a leg stand on either side. With a clearance of 1, a
        // leg at -1.5 passes and one at 0.8 fails.
        EXPECT_GT(std::abs(eng::dot(l->position() - arm->position(), axle)), c.clearance)
            << c.ride << ": " << leg << " stands in the way of the swing";
      }
    }
    root.setActive(false);
  }
}

}  // namespace
