/*
 * Treats a path's waypoints as one line of straight segments and carries an object along it by
 * distance. While running, each frame adds speed times frame time to travelled_, wraps or ends it
 * against the path's length, then walks the segments to place the object. Length and points are
 * read anew each frame and no segment is remembered, so waypoints may move while a mover follows
 * them.
 */
#include "engine/path.h"
#include "engine/inspect.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/time.h"

namespace eng {

namespace {
// Visits the waypoints in order until `visit` returns false. A child-made path is walked once,
// where asking for point after point would walk its children again for each.
template <class F>
void eachPoint(const Path& p, F&& visit) {
  if (!p.points.empty()) {
    for (Vec3 v : p.points)
      if (!visit(v)) return;
    return;
  }
  for (const Object* c : p.object().children())
    if (!c->doomed() && !visit(c->position())) return;
}
}  // namespace

size_t Path::count() const {
  if (!points.empty()) return points.size();
  size_t n = 0;
  for (const Object* c : object().children())
    if (!c->doomed()) ++n;
  return n;
}

Vec3 Path::point(size_t i) const {
  if (!points.empty()) return points[i];
  for (const Object* c : object().children()) {
    if (c->doomed()) continue;
    if (i == 0) return c->position();
    --i;
  }
  return object().position();
}

std::vector<Vec3> Path::worldPoints() const {
  std::vector<Vec3> out;
  out.reserve(count());
  eachPoint(*this, [&](Vec3 v) {
    out.push_back(v);
    return true;
  });
  return out;
}

float Path::length() const {
  float len = 0;
  bool first = true;
  Vec3 prev;
  eachPoint(*this, [&](Vec3 v) {
    if (!first) len += distance(prev, v);
    first = false;
    prev = v;
    return true;
  });
  return len;
}

void PathMover::start() {
  if (!path) {
    log::platformError("PathMover on \"" + object().name + "\": started without a path; it stays where it is");
    return;
  }
  if (finished_) {
    finished_ = false;
    travelled_ = 0;
  }
  running_ = true;
}

void PathMover::stop() { running_ = false; }

void PathMover::clearPath() {
  path = nullptr;
  running_ = false;
  finished_ = false;
  travelled_ = 0;
}

void PathMover::everyFrame() {
  if (!running_) return;
  const Path* p = path.get();
  size_t n = p ? p->count() : 0;
  if (n == 0) {
    // The path went away or has no points: there is nothing to follow.
    running_ = false;
    return;
  }
  float total = p->length();
  // A negative speed runs the mover backwards, but no further than the first point, where it stays
  // running.
  travelled_ = std::max(0.0f, travelled_ + speed * deltaTime());
  if (travelled_ >= total) {
    // A looping path of zero length ends here too, since fmod by zero would give NaN. Otherwise
    // the overshoot carries into the next lap: 10.5 on a path of 10 becomes 0.5.
    if (loop && total > 0) {
      travelled_ = std::fmod(travelled_, total);
    } else {
      travelled_ = total;
      running_ = false;
      finished_ = true;
    }
  }
  Object& o = object();
  if (n == 1) {
    o.setPosition(p->point(0));
    return;
  }
  // Walk to the segment that holds the travelled distance.
  float left = travelled_;
  size_t i = 0;
  Vec3 from;
  eachPoint(*p, [&](Vec3 to) {
    if (i++ == 0) {
      from = to;
      return true;
    }
    Vec3 seg = to - from;
    float len = seg.length();
    // i has already counted this point, so it equals n at the last one. With points at 0, 3 and 10
    // and 5 travelled, the first segment leaves 2, placing the object 2/7 along the second. The
    // last segment is taken even if rounding leaves more than its length.
    bool last = i == n;
    if (left <= len || last) {
      o.setPosition(len > 0 ? from + seg * std::min(1.0f, left / len) : to);
      if (faceAlong && len > 1e-6f) o.setRotation(Quat::lookRotation(seg / len));
      // Lands exactly on the last point, without the rounding of the interpolation above.
      if (last && finished_) o.setPosition(to);
      return false;
    }
    left -= len;
    from = to;
    return true;
  });
}

void PathMover::inspect(Inspector& in) const {
  in.field("path", path);
  in.field("speed", speed);
  in.field("loop", loop);
  in.field("running", running_);
  in.field("finished", finished_);
  in.field("travelled", travelled_);
}

}  // namespace eng
