#pragma once
// Paths and the path-following mover: an object moves along the points of a path at a speed
// once started, turning to face along it, and stops at the last point. Travel is measured
// along the path from its first point: a mover set off puts its object on the first point and
// carries it from there. stop() holds it where it is and start() goes on from there; start()
// after the mover has finished sends it along the path again from the first point.
#include <vector>

#include "engine/behaviour.h"

namespace eng {

// Waypoints given as the positions of the path object's children, in order (or `points`
// when set directly, in world space).
class Path : public Component {
 public:
  std::vector<Vec3> points;
  std::vector<Vec3> worldPoints() const;
  float length() const;
  // The waypoints one by one, without building a list.
  size_t count() const;
  Vec3 point(size_t i) const;  // i < count()
};

class PathMover : public Behaviour {
 public:
  Handle<Path> path;
  float speed = 1;    // metres per second of scaled game time
  bool loop = false;  // start over at the first point after the last
  bool faceAlong = true;
  void start();
  void stop();
  // Takes the path away: the mover stands still until it is given a path and started again.
  void clearPath();
  bool running() const { return running_; }
  bool finished() const { return finished_; }
  float travelled() const { return travelled_; }
  void everyFrame() override;

  void inspect(Inspector& in) const override;

 private:
  bool running_ = false;
  bool finished_ = false;
  float travelled_ = 0;
};

}  // namespace eng
