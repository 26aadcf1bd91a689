// The burst a collected coin leaves is a sparkle, not a ball: small glints that start at the
// coin itself whatever the collector's offset, fly out and up no higher than a child's head,
// and are gone within the burst's time.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/coin_feedback.h"
#include "engine/engine.h"
#include "progress/coin_pickup.h"
#include "support/fixtures.h"

namespace {

class CoinBurstTest : public testing_support::EngineTest {};

TEST_F(CoinBurstTest, GlintsFromTheCoinThatTwinkleOutWithinItsTime) {
  for (eng::Vec3 offset : {coins::kEffectAboveTheCoin, coins::kEffectOnTheCoin}) {
    SCOPED_TRACE(offset.y);
    eng::Object& t = content::coinSparkle(engine(), "Burst", offset);
    const eng::Vec3 coin{3, 0.5f, 7};
    eng::Object& burst = engine().copy(t, coin + offset, eng::Quat::identity());
    frames(1);
    ASSERT_GE(burst.children().size(), 8u);
    float largest = 0, highest = -1;
    for (int f = 0; f < 60; ++f) {
      for (const eng::Object* g : burst.children()) {
        const eng::Vec3 s = g->localScale;
        largest = std::max({largest, s.x, s.y, s.z});
        highest = std::max(highest, g->position().y - coin.y);
        if (f == 0) {
          EXPECT_NEAR(g->position().x, coin.x, 0.2f);
          EXPECT_NEAR(g->position().z, coin.z, 0.2f);
        }
      }
      frames(1);
    }
    EXPECT_LE(largest, 0.31f) << "nothing as big as a ball";
    EXPECT_LT(highest, 1.0f) << "no higher than a child's head";
    for (const eng::Object* g : burst.children()) EXPECT_FLOAT_EQ(g->localScale->x, 0) << "gone after its time";
    engine().destroy(burst);
    engine().destroy(t);
    frames(1);
  }
}

}  // namespace
