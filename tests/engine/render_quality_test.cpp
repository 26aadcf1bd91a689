// The quality levels behind the settings' steps: Low (0) leaves the shadows out and asks less
// than Medium (2) and High (4) of every count; Medium and High smooth their edges; levels out
// of range take the nearest.
#include <gtest/gtest.h>

#include "engine/render.h"

namespace {

TEST(RenderQuality, EachStepUpAsksMoreAndLowHasNoShadows) {
  EXPECT_EQ(eng::renderQuality(0).shadowMapSize, 0);
  EXPECT_GT(eng::renderQuality(4).shadowMapSize, 0);
  for (int level = 1; level <= 5; ++level) {
    const eng::RenderQuality lo = eng::renderQuality(level - 1), hi = eng::renderQuality(level);
    SCOPED_TRACE(level);
    EXPECT_GE(hi.shadowMapSize, lo.shadowMapSize);
    EXPECT_GE(hi.shadowReach, lo.shadowReach);
    EXPECT_GE(hi.antiAliasSamples, lo.antiAliasSamples);
    EXPECT_GT(hi.drawDistance, lo.drawDistance);
  }
  // Medium and High smooth their edges in a pass over the picture and the top level by
  // samples; Low spends nothing on it.
  EXPECT_TRUE(eng::renderQuality(2).smoothEdges);
  EXPECT_TRUE(eng::renderQuality(4).smoothEdges);
  EXPECT_GE(eng::renderQuality(5).antiAliasSamples, 2);
  EXPECT_FALSE(eng::renderQuality(0).smoothEdges);
  EXPECT_EQ(eng::renderQuality(-3).drawDistance, eng::renderQuality(0).drawDistance);
  EXPECT_EQ(eng::renderQuality(99).drawDistance, eng::renderQuality(5).drawDistance);
}

}  // namespace
