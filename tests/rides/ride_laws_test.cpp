// The ride laws step after step, where a first frame cannot tell a right law from a wrong one:
// the Breakdancer's gondolas, the Flyaway's gondolas and its cycle, the Octopus's four arms and
// the Topspin's runs and pauses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/fair_rides.h"
#include "engine/random.h"
#include "rides/RideBreakdancer.h"
#include "rides/RideFlyaway.h"
#include "rides/RideOctopus.h"
#include "rides/RideTopspin.h"
#include "support/fields.h"
#include "support/fixtures.h"

namespace {

using eng::Object;
using eng::Quat;
using testing_support::Fields;

constexpr float kDt = 1.0f / 60.0f;

class RideLaws : public testing_support::EngineTest {
 protected:
  template <class Build>
  Object& build(Build b) {
    return b(engine(), engine().create("Fair"), {});
  }
  static Quat local(const Object& root, const std::string& path) {
    const Object* o = root.find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->localRotation : Quat{};
  }
};

// Each step poses a gondola from its three phases and then moves them on, the second one
// backwards; the first frame steps twice.
TEST_F(RideLaws, BreakdancerGondolasFollowTheirThreeSinesStepAfterStep) {
  Object& root = build(content::fair::breakdancerRide);
  const Fields set(*root.get<RideBreakdancer>());
  struct Gondola {
    int index;
    float start, p1, p2, p3, a1, a2, a3;
  };
  std::vector<Gondola> gondolas;
  for (int i : {0, 6, 15}) {
    const std::string n = "[" + std::to_string(i) + "]";
    auto f = [&](const char* name) { return static_cast<float>(set[name + n]); };
    gondolas.push_back({i, f("gondel_start_rot"), f("gondel_sin1"), f("gondel_sin2"), f("gondel_sin3"),
                        f("gondel_add1"), f("gondel_add2"), f("gondel_add3")});
  }
  std::vector<float> y(gondolas.size());
  auto step = [&] {
    for (size_t g = 0; g < gondolas.size(); ++g) {
      Gondola& s = gondolas[g];
      y[g] = (360 * std::sin(s.p1) + 210 * std::sin(s.p2) + 450 * std::sin(s.p3)) / 3.5f + s.start;
      s.p1 += eng::wrap360(s.a1 * kDt);
      s.p2 -= eng::wrap360(s.a2 * kDt);
      s.p3 += eng::wrap360(s.a3 * kDt);
    }
  };
  step();
  for (int frame = 1; frame <= 90; ++frame) {
    step();
    frames(1);
    if (frame % 15 != 1) continue;
    for (size_t g = 0; g < gondolas.size(); ++g) {
      const int i = gondolas[g].index;
      const std::string path = "plattform_typ_01a/teller_null/teller/kreuz_0" + std::to_string(i / 4 + 1) + "/gondel" +
                               std::to_string(i % 4 + 1);
      EXPECT_TRUE(eng::nearlyEqual(local(root, path), Quat::euler(0, y[g], 0), 1e-4f))
          << "gondola " << i << " after frame " << frame;
    }
  }
}

TEST_F(RideLaws, FlyawayGondolasTakeTheBoomsAngleNegated) {
  Object& root = build(content::fair::flyawayRide);
  seconds(12);  // five seconds at the bottom, then rising at 6 degrees a second
  const Fields s(*root.get<RideFlyaway>());
  const float boom = static_cast<float>(s["arm_rot"]);
  ASSERT_GT(boom, 20);
  EXPECT_EQ(s["gondel_rot"], -s["arm_rot"]);
  for (int arm : {1, 9, 18}) {
    char path[64];
    std::snprintf(path, sizeof path, "plattform/arm/teller/teller_arm_%02d/gondel", arm);
    EXPECT_TRUE(eng::nearlyEqual(local(root, path), Quat::euler(-boom, 10, 0), 1e-4f)) << path;
  }
}

// Every cycle, the second and third too, waits its five seconds at the bottom and at the top.
TEST_F(RideLaws, FlyawayWaitsFiveSecondsAtBothEndsOfEveryCycle) {
  auto* fly = build(content::fair::flyawayRide).get<RideFlyaway>();
  std::vector<int> bottom(1), top;
  int last = 0;
  while (bottom.size() < 4) {
    frames(1);
    const int mode = static_cast<int>(Fields(*fly)["arm_mode"]);
    if (mode == 0 && last == 3) bottom.push_back(0);
    if (mode == 2 && last == 1) top.push_back(0);
    if (mode == 0) ++bottom.back();
    if (mode == 2) ++top.back();
    last = mode;
    ASSERT_LT(engine().clock.frame, 60u * 200u) << "three cycles take about 105 s";
  }
  bottom.pop_back();  // the fourth wait has only begun
  for (size_t c = 0; c < bottom.size(); ++c) EXPECT_NEAR(bottom[c], 5 * 60, 2) << "bottom, cycle " << c + 1;
  for (size_t c = 0; c < top.size(); ++c) EXPECT_NEAR(top[c], 5 * 60, 2) << "top, cycle " << c + 1;
}

TEST_F(RideLaws, OctopusOppositeArmsRiseTogetherWhileTheOtherPairSinks) {
  Object& root = build(content::fair::octopusRide);
  frames(20);
  const float a = static_cast<float>(Fields(*root.get<RideOctopus>())["arm_rot"]);
  ASSERT_GT(std::abs(a - 11), 1) << "away from the middle, where both pairs meet";
  const float expected[4][2] = {{0, a}, {90, 22 - a}, {180, a}, {270, 22 - a}};
  for (int k = 0; k < 4; ++k) {
    const std::string path = "dreharm/arm_" + std::to_string(k + 1);
    EXPECT_TRUE(eng::nearlyEqual(local(root, path), Quat::euler(0, expected[k][0], expected[k][1]), 1e-4f)) << path;
  }
}

// Runs last 16 to 32 s and pauses 2 to 5 s, each drawn from the run's one generator as it
// begins: after the first run, a new timer is the draw itself on the frame it is drawn.
TEST_F(RideLaws, TopspinRunsSixteenToThirtyTwoSecondsAndPausesTwoToFive) {
  engine().random.reseed(11);
  eng::Random draws(11);
  auto* spin = build(content::fair::topspinRide).get<RideTopspin>();
  const float firstRun = draws.range(16.0f, 32.0f);
  frames(1);
  EXPECT_FLOAT_EQ(static_cast<float>(Fields(*spin)["arm_timer"]), firstRun - kDt) << "two steps in the first frame";
  int last = 1, pauses = 0;
  while (pauses < 3) {
    frames(1);
    const Fields s(*spin);
    const int mode = static_cast<int>(s["arm_mode"]);
    if (mode != last) {
      const bool paused = mode == 0;
      const float drawn = paused ? draws.range(2.0f, 5.0f) : draws.range(16.0f, 32.0f);
      EXPECT_EQ(static_cast<float>(s["arm_timer"]), drawn) << (paused ? "pause " : "run ") << pauses;
      EXPECT_GE(drawn, paused ? 2 : 16);
      EXPECT_LE(drawn, paused ? 5 : 32);
      pauses += paused;
    }
    last = mode;
    ASSERT_LT(engine().clock.frame, 60u * 150u);
  }
}

}  // namespace
