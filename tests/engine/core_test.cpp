// The log and the seeded random generator.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/log.h"
#include "engine/random.h"
#include "probes.h"

namespace core_test {
namespace {

using Log = CoreTest;

TEST_F(Log, GameLinesAreExactTextsAndPlatformLinesStayApart) {
  std::vector<std::string> printed;
  eng::log::setSink([&](const eng::LogLine& l) { printed.push_back(eng::log::format(l)); });
  eng::log::info("CASH BEFORE : 40");
  eng::log::platformInfo("video ad shown");
  eng::log::error("COIN");
  eng::log::platformError("fetch failed");
  eng::log::info("COIN");

  // gameTexts() carries the bare text whatever the level, so the error COIN and the info COIN both
  // appear, in logging order, and count() gives 2.
  EXPECT_EQ(eng::log::gameTexts(), (std::vector<std::string>{"CASH BEFORE : 40", "COIN", "COIN"}));
  EXPECT_EQ(eng::log::count("COIN"), 2u);
  EXPECT_TRUE(eng::log::contains("CASH BEFORE : 40"));
  EXPECT_FALSE(eng::log::contains("CASH BEFORE")) << "whole lines only";
  EXPECT_FALSE(eng::log::contains("video ad shown")) << "platform lines are not the game's";
  EXPECT_EQ(eng::log::count("fetch failed"), 0u);
  EXPECT_EQ(printed, (std::vector<std::string>{"CASH BEFORE : 40", "[platform] video ad shown", "[error] COIN",
                                               "[platform] [error] fetch failed", "COIN"}));
  // lines() holds game and platform lines together in logging order: index 2 is the game's error,
  // index 3 the platform's.
  ASSERT_EQ(eng::log::lines().size(), 5u);
  EXPECT_TRUE(eng::log::lines()[3].platform);
  EXPECT_EQ(eng::log::lines()[2].level, eng::LogLevel::Error);

  eng::log::clear();
  EXPECT_TRUE(eng::log::lines().empty());
  EXPECT_TRUE(eng::log::gameTexts().empty());
}

TEST_F(Log, LinesCarryTheirFrame) {
  frames(3);
  eng::log::info("x");
  EXPECT_EQ(eng::log::lines().back().frame, 3u);
}

// ---------------------------------------------------------------- random

TEST(Random, TheSameSeedRepeatsTheRun) {
  eng::Random a(42), b(42), c(43);
  std::vector<float> ra, rb, rc;
  // The three draw in turn, so equal lists for a and b also show that drawing from one does not
  // disturb the other.
  for (int i = 0; i < 100; ++i) {
    ra.push_back(a.range(0.0f, 360.0f));
    rb.push_back(b.range(0.0f, 360.0f));
    rc.push_back(c.range(0.0f, 360.0f));
  }
  EXPECT_EQ(ra, rb);
  EXPECT_NE(ra, rc);
  a.reseed(42);
  EXPECT_EQ(a.range(0.0f, 360.0f), ra[0]);
}

TEST_F(Log, TheEnginesGeneratorIsTheOneOfTheRun) {
  // Seeded through the engine and drawn through the free function: two separate generators would
  // agree here only by chance.
  engine().random.reseed(7);
  const int first = eng::random().range(0, 1200);
  engine().random.reseed(7);
  EXPECT_EQ(eng::random().range(0, 1200), first);
}

TEST(Random, FloatRangeIsClosedAndStaysInside) {
  eng::Random r(1);
  struct Case {
    float a, b;
  };
  // Besides plain ranges: ends in reverse order, ends whose distance is huge, ends so unlike in
  // size that rounding could carry a draw past one, and a range of a single value.
  for (Case c : {Case{0, 360}, Case{-5, 5}, Case{2, 1}, Case{-1e30f, 1e30f}, Case{0.1f, 1e8f}, Case{3, 3}}) {
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    // Each extreme starts at the opposite end, so that the draws pull it towards its own.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < 20000; ++i) {
      float v = r.range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // Some draw must come within a thousandth of the span of each end: for 0 to 360, at or below
    // 0.36 and at or above 359.64.
    EXPECT_LE(seenLo, lo + (hi - lo) * 0.001f);
    EXPECT_GE(seenHi, hi - (hi - lo) * 0.001f);
  }
  // Where the two ends are neighbouring floats every draw lands on one of them, and both come up.
  const float a = 1.0f, b = std::nextafter(1.0f, 2.0f);
  std::set<float> ends;
  for (int i = 0; i < 200; ++i) ends.insert(r.range(a, b));
  EXPECT_EQ(ends, (std::set<float>{a, b}));
}

TEST(Random, IntRangeIsHalfOpen) {
  eng::Random r(1);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(r.range(-1, 3));
  EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
  for (int i = 0; i < 100; ++i) EXPECT_EQ(r.range(5, 6), 5);
  // An empty or reversed range gives back its first argument, whereas the float range takes its
  // ends in either order.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 1), 5);
}

}  // namespace
}  // namespace core_test
