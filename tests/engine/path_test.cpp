/*
 * Drives a mover along paths on the engine's clock and checks where its object stands after a
 * given time. The fixture supplies a 15 m path with one corner and a mover placed away from it.
 * Nothing moves until start(); from then on each frame carries the object further by speed times
 * scaled time, until the path ends, stop() is called or the path is gone. Expected places are
 * therefore plain speed times seconds, measured along the legs.
 */
#include "engine/path.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace path_test {

using eng::Object;
using eng::Path;
using eng::PathMover;
using eng::Vec3;

class PathTest : public testing_support::EngineTest {
 protected:
  // An L-shaped path: 10 m along x, then 5 m along z.
  Path& lPath() {
    Object& o = engine().create("SlidePath");
    Path& p = o.add<Path>();
    p.points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 5}};
    return p;
  }
  // The object is put off the path on purpose, so that a mover stepping onto it before start()
  // would be noticed.
  PathMover& mover(Path& p, float speed) {
    Object& o = engine().create("Tube");
    o.localPosition = {-3, 2, 1};
    PathMover& m = o.add<PathMover>();
    m.path = &p;
    m.speed = speed;
    return m;
  }
  // Counts Error lines alone, so a warning with the same words does not pass for one.
  size_t errorsContaining(const std::string& part) {
    size_t n = 0;
    for (const auto& line : eng::log::lines())
      if (line.level == eng::LogLevel::Error && line.text.find(part) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(PathTest, MoverTravelsAtItsSpeedFacingAlongThePathAndFinishesAtTheLastPoint) {
  PathMover& m = mover(lPath(), 5);
  Object& tube = m.object();
  frames(30);
  EXPECT_EQ(tube.position(), (Vec3{-3, 2, 1}));  // not started: stands where it was put

  m.start();
  EXPECT_TRUE(m.running());
  seconds(1);
  EXPECT_TRUE(eng::nearlyEqual(tube.position(), {5, 0, 0}, 1e-3f));
  EXPECT_TRUE(eng::nearlyEqual(tube.forward(), {1, 0, 0}));
  // 2.5 seconds at 5 m/s make 12.5 m: the 10 m leg and 2.5 m of the second.
  seconds(1.5f);  // past the corner
  EXPECT_TRUE(eng::nearlyEqual(tube.position(), {10, 0, 2.5f}, 1e-3f));
  EXPECT_TRUE(eng::nearlyEqual(tube.forward(), {0, 0, 1}));
  // 17.5 m would overshoot the 15 m path; the mover is held at the last point, and travelled()
  // stops at 15.
  seconds(1);
  EXPECT_EQ(tube.position(), (Vec3{10, 0, 5}));
  EXPECT_TRUE(m.finished());
  EXPECT_FALSE(m.running());
  EXPECT_FLOAT_EQ(m.travelled(), 15);
  seconds(1);
  EXPECT_EQ(tube.position(), (Vec3{10, 0, 5}));
}

TEST_F(PathTest, StopHoldsItWhereItIsAndStartGoesOnFromThere) {
  PathMover& m = mover(lPath(), 2);
  Object& tube = m.object();
  m.start();
  seconds(1);
  m.stop();
  Vec3 held = tube.position();
  EXPECT_TRUE(eng::nearlyEqual(held, {2, 0, 0}, 1e-3f));
  seconds(3);
  EXPECT_EQ(tube.position(), held);
  m.start();
  seconds(1);
  EXPECT_TRUE(eng::nearlyEqual(tube.position(), {4, 0, 0}, 1e-3f));

  // Once finished, starting again runs the path again from its first point.
  m.speed = 100;
  // At 100 m/s one second is far more than the 11 m left, so the end is surely reached.
  seconds(1);
  ASSERT_TRUE(m.finished());
  m.speed = 2;
  m.start();
  frames(1);
  // The restart drops the distance covered and moves within the same frame: 2 m/s for 1/60 s from
  // the first point.
  EXPECT_TRUE(eng::nearlyEqual(tube.position(), {2.0f / 60, 0, 0}, 1e-4f));
}

TEST_F(PathTest, ClearedPathLeavesTheMoverStandingStill) {
  PathMover& m = mover(lPath(), 5);
  Object& tube = m.object();
  m.start();
  seconds(1);
  m.clearPath();
  Vec3 at = tube.position();
  seconds(2);
  EXPECT_EQ(tube.position(), at);
  EXPECT_FALSE(m.running());
  EXPECT_FALSE(m.path);

  // Starting without a path is refused with one error line that names the object, and the object
  // stays put.
  m.start();
  EXPECT_EQ(errorsContaining("PathMover on \"Tube\""), 1u);
  frames(10);
  EXPECT_EQ(tube.position(), at);
}

TEST_F(PathTest, TravelCountsScaledTime) {
  PathMover& m = mover(lPath(), 4);
  m.start();
  eng::setTimeScale(0.5f);
  // One second at half speed of time is 0.5 s of travel, so 4 m/s gives 2 m.
  seconds(1);
  EXPECT_TRUE(eng::nearlyEqual(m.object().position(), {2, 0, 0}, 1e-3f));
  eng::setTimeScale(0);
  seconds(1);
  EXPECT_TRUE(eng::nearlyEqual(m.object().position(), {2, 0, 0}, 1e-3f));
}

TEST_F(PathTest, ChildWaypointsFollowTheirPathObject) {
  Object& route = engine().create("ElephantRoute");
  route.localPosition = {100, 0, 0};
  route.setLocalEulerAngles({0, 90, 0});  // local z now runs along world x
  Path& p = route.add<Path>();
  // No points are set, so the children serve as waypoints in order: legs of 3 and 4 m, 7 in all.
  for (float z : {0.0f, 3.0f, 7.0f}) engine().create("Point", &route).localPosition = {0, 0, z};
  EXPECT_FLOAT_EQ(p.length(), 7);
  ASSERT_EQ(p.worldPoints().size(), 3u);
  EXPECT_TRUE(eng::nearlyEqual(p.worldPoints()[2], {107, 0, 0}));

  PathMover& m = mover(p, 7);
  m.start();
  seconds(0.5f);
  EXPECT_TRUE(eng::nearlyEqual(m.object().position(), {103.5f, 0, 0}, 1e-3f));
  // The path's owner is destroyed under the moving animal: it stays where it got to.
  engine().destroy(route);
  // The mover must notice by itself that its path has gone, as nobody calls clearPath() here.
  frames(1);
  Vec3 at = m.object().position();
  seconds(1);
  EXPECT_EQ(m.object().position(), at);
  EXPECT_FALSE(m.running());
}

TEST_F(PathTest, LoopingMoverStartsOverAfterTheLastPoint) {
  PathMover& m = mover(lPath(), 5);
  m.loop = true;
  m.start();
  seconds(3.5f);  // 17.5 m of a 15 m path
  // The 2.5 m beyond the end carry over into the next round instead of being lost at the first
  // point.
  EXPECT_TRUE(eng::nearlyEqual(m.object().position(), {2.5f, 0, 0}, 1e-3f));
  EXPECT_TRUE(m.running());
  EXPECT_FALSE(m.finished());
}

}  // namespace path_test
