#include "engine/path.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/time.h"

namespace eng {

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
  size_t n = count();
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(point(i));
  return out;
}

float Path::length() const {
  size_t n = count();
  float len = 0;
  for (size_t i = 1; i < n; ++i) len += distance(point(i - 1), point(i));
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
  travelled_ = std::max(0.0f, travelled_ + speed * deltaTime());
  if (travelled_ >= total) {
    if (loop && total > 0) {
      travelled_ = std::fmod(travelled_, total);
    } else {
      travelled_ = total;
      running_ = false;
      finished_ = true;
    }
  }
  Object& o = object();
  Vec3 from = p->point(0);
  if (n == 1) {
    o.setPosition(from);
    return;
  }
  // Walk to the segment that holds the travelled distance.
  float left = travelled_;
  for (size_t i = 1; i < n; ++i) {
    Vec3 to = p->point(i);
    Vec3 seg = to - from;
    float len = seg.length();
    if (left <= len || i == n - 1) {
      o.setPosition(len > 0 ? from + seg * std::min(1.0f, left / len) : to);
      if (faceAlong && len > 1e-6f) o.setRotation(Quat::lookRotation(seg / len));
      if (i == n - 1 && finished_) o.setPosition(to);
      return;
    }
    left -= len;
    from = to;
  }
}

}  // namespace eng
