// Bodies of water and the walker's swimming that follows them: in over any edge it swims, out
// over any edge it walks, shallow water is waded, and a swimmer put on dry ground walks.
#include <gtest/gtest.h>

#include <string>

#include "engine/character.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/water.h"
#include "support/fixtures.h"
#include "walker_world.h"

namespace {

using eng::Object;
using eng::Vec3;

// A 6 m square basin 1.4 m deep let into the ground, full to the ground's level.
class Basin : public testing_support::WalkerWorld {
 protected:
  Basin() {
    solidAt("GroundSouth", {0, -0.5f, -16.5f}, {40, 1, 27});
    solidAt("GroundNorth", {0, -0.5f, 16.5f}, {40, 1, 27});
    solidAt("GroundWest", {-11.5f, -0.5f, 0}, {17, 1, 6});
    solidAt("GroundEast", {11.5f, -0.5f, 0}, {17, 1, 6});
    solidAt("Floor", {0, -1.5f, 0}, {6, 0.2f, 6});
    Object& pool = engine().create("Pool");
    water = &pool.add<eng::Water>();
    water->center = {0, -0.7f, 0};
    water->size = {6, 1.4f, 6};
  }

  // Walks forward until the controller swims (or walks, `swims` false); false if it never does.
  bool walkUntil(bool swims, float limit) {
    eng::input().setVirtualAxis("Vertical", 1);
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      frames(1);
      if (controller.swimming() == swims) {
        eng::input().setVirtualAxis("Vertical", 0);
        return true;
      }
    }
    eng::input().setVirtualAxis("Vertical", 0);
    return false;
  }

  eng::Water* water = nullptr;
};

TEST_F(Basin, TheBodyKnowsItsSurfaceBottomAndWhatItHolds) {
  EXPECT_FLOAT_EQ(water->surface(), 0);
  EXPECT_FLOAT_EQ(water->bottom(), -1.4f);
  EXPECT_TRUE(water->holds({2.9f, -0.5f, -2.9f}));
  EXPECT_FALSE(water->holds({3.1f, -0.5f, 0}));
  EXPECT_FALSE(water->holds({0, 0.05f, 0}));
  EXPECT_TRUE(water->holds({0, 0.05f, 0}, 0.1f));
  EXPECT_EQ(eng::waterAt(engine(), {0, -1, 0}), water);
  water->setEnabled(false);
  EXPECT_EQ(eng::waterAt(engine(), {0, -1, 0}), nullptr);
}

// From every side, in and out again; the edges have nothing but the water to say so.
TEST_F(Basin, InOverAnyEdgeItSwimsAndOutOverAnyEdgeItWalks) {
  const struct {
    const char* side;
    Vec3 from;
    float yaw;
  } sides[] = {{"south", {0, 0, -4}, 0}, {"north", {1, 0, 4}, 180}, {"west", {-4, 0, -1}, 90}, {"east", {4, 0, 1}, -90}};
  for (const auto& s : sides) {
    SCOPED_TRACE(s.side);
    place(s.from, s.yaw);
    frames(2);
    ASSERT_TRUE(walkUntil(true, 3));
    eng::input().setVirtualAxis("Vertical", 1);
    seconds(0.5f);  // clear of the edge
    eng::input().setVirtualAxis("Vertical", 0);
    seconds(1);
    EXPECT_TRUE(controller.swimming());
    EXPECT_EQ(controller.footing(), eng::Footing::Water);
    EXPECT_NEAR(walker.position().y, -0.08f * 1.2f, 0.01f) << "floating just under the surface";
    walker.setRotation(eng::Quat::euler(0, s.yaw + 180, 0));
    ASSERT_TRUE(walkUntil(false, 3));
    seconds(1);
    EXPECT_FALSE(controller.swimming());
    EXPECT_TRUE(controller.grounded());
    EXPECT_NEAR(walker.position().y, 0, 1e-3f) << "standing on the ground beside the basin";
    EXPECT_GT(eng::distance(walker.position(), {0, 0, 0}), 3.0f);
  }
  EXPECT_EQ(controller.waterEntries, 4);
  EXPECT_EQ(controller.waterExits, 4);
}

TEST_F(Basin, ASwimmerPutOnDryGroundWalksAndWaterNoDeeperThanTheWaistIsWaded) {
  place({0, 0, 0}, 0);
  seconds(2);
  ASSERT_TRUE(controller.swimming());
  place({0, 5, -10}, 0);  // a tower's deck, say
  frames(2);
  EXPECT_FALSE(controller.swimming());
  seconds(2);
  EXPECT_TRUE(controller.grounded());

  Object& puddle = engine().create("Puddle");
  puddle.localPosition = {0, 0, -10};
  auto& shallow = puddle.add<eng::Water>();
  shallow.center = {0, 0.25f, 0};
  shallow.size = {4, 0.5f, 4};  // 0.5 m over the ground: under the waist of a 1.2 m walker
  seconds(1);
  EXPECT_FALSE(controller.swimming());
  EXPECT_EQ(controller.waterEntries, 1);
}

}  // namespace
