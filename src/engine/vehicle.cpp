#include "engine/vehicle.h"

#include <cmath>

#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/time.h"

namespace eng {

namespace {

// How far short of a solid a vehicle stops, so that its next step starts clear of it.
constexpr float kSkin = 0.005f;
// Its body clears the ground by this much: the ground it drives on, and kerbs no higher, do
// not stop it.
constexpr float kClearance = 0.2f;
// Slower than this into a solid, it comes to rest against it instead of bouncing.
constexpr float kRestingSpeed = 0.5f;

const BoxCollider* firstSolidBox(const Object& o) {
  for (const auto& c : o.components())
    if (auto* box = dynamic_cast<const BoxCollider*>(c.get()); box && !box->isZone && box->enabled()) return box;
  for (const Object* child : o.children())
    if (child->activeInHierarchy())
      if (const BoxCollider* box = firstSolidBox(*child)) return box;
  return nullptr;
}

VehicleController* vehicleOf(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (auto* v = p->get<VehicleController>()) return v;
  return nullptr;
}

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The value moved towards `to` by at most `step`.
float approach(float from, float to, float step) {
  return from < to ? std::min(from + step, to) : std::max(from - step, to);
}

}  // namespace

void VehicleController::knock(Vec3 change) { velocity_ += flat(change); }

void VehicleController::whenDisabled() {
  velocity_ = {};
  throttle_ = steer_ = 0;
}

const BoxCollider* VehicleController::body() {
  if (const BoxCollider* s = shell.get()) return s;
  const BoxCollider* found = firstSolidBox(object());
  if (found) shell = found;
  return found;
}

void VehicleController::everyFrame() {
  if (SoundSource* motor = engineSound.get(); motor && motor->playing() != canControl) {
    if (canControl)
      motor->play();
    else
      motor->stop();
  }
  const float dt = deltaTime();
  if (dt <= 0) return;
  sinceHit_ += dt;
  if (!canControl) {
    throttle_ = steer_ = 0;
  } else if (const WaypointFollower* d = driver.get()) {
    const WaypointFollower::Decision go = d->decide(*this);
    throttle_ = clampf(go.throttle, -1, 1);
    steer_ = clampf(go.steer, -1, 1);
  } else {
    steer_ = input().virtualAxis("Horizontal");
    throttle_ = input().virtualAxis("Vertical");
  }
  // A vehicle at rest with nobody at its pedals has nothing to do.
  if (throttle_ == 0 && steer_ == 0 && velocity_ == Vec3::zero()) return;
  if (steer_ != 0) turn(steer_ * turnSpeed * dt);
  Vec3 nose = flat(object().forward());
  nose = nose.length() > 1e-6f ? nose.normalized() : Vec3::forward();
  const float along = approach(dot(velocity_, nose), throttle_ * speed, acceleration * dt);
  Vec3 side = velocity_ - nose * dot(velocity_, nose);
  const float sliding = side.length();
  side = sliding > grip * dt ? side * ((sliding - grip * dt) / sliding) : Vec3::zero();
  velocity_ = nose * along + side;
  travel(dt);
}

// Moves its body along the velocity, stopping at what it meets and sliding on along it, a few
// times a step at most (into a corner, along one wall and then the other).
void VehicleController::travel(float dt) {
  Vec3 at = object().position();
  Vec3 way = velocity_ * dt;
  Box box;
  if (bodyBox(box)) {
    const Vec3 offset = box.center - at;
    for (int round = 0; round < 3 && way.length() > 1e-6f; ++round) {
      box.center = at + offset;
      const auto hit = sweepBox(box, way);
      if (!hit) {
        at += way;
        way = {};
        break;
      }
      const float length = way.length();
      const Vec3 dir = way / length;
      const float free = std::max(0.0f, hit->fraction * length - kSkin);
      at += dir * free;
      Vec3 n = flat(hit->normal);
      if (n.length() < 1e-3f) break;  // met from above or below: it goes no further this step
      n = n.normalized();
      meet(*hit->collider, n);
      const Vec3 rest = dir * (length - free);
      way = rest - n * dot(rest, n);
    }
  } else {
    at += way;
  }
  keepOnArea(at);
  object().setPosition(at);
}

// A turn swings its corners round: one that would go into a solid pushes the vehicle off it,
// as far as it would have gone in; where that is no way out either, it does not turn.
void VehicleController::turn(float degrees) {
  Box box;
  if (!bodyBox(box)) {
    object().rotateLocal({0, degrees, 0});
    return;
  }
  // What it already stands in (pushed there, or made there) does not hold it.
  const auto before = boxInside(box);
  const float already = before ? before->depth : 0;
  const Quat was = object().localRotation;
  const Vec3 at = object().position();
  object().rotateLocal({0, degrees, 0});
  bodyBox(box);
  const auto after = boxInside(box);
  if (!after || after->depth <= already + 1e-4f) return;
  const Vec3 out = flat(after->normal);
  if (out.length() > 0.5f) {
    const Vec3 off = out.normalized() * ((after->depth - already + kSkin) / out.length());
    box.center += off;
    const auto again = boxInside(box);
    if (!again || again->depth <= already + 1e-4f) {
      object().setPosition(at + off);
      return;
    }
  }
  object().localRotation = was;
}

bool VehicleController::bodyBox(Box& box) {
  const BoxCollider* b = body();
  if (!b) return false;
  const Object& o = b->object();
  const Vec3 half = scale(absv(b->size), absv(o.lossyScale())) * 0.5f;
  box.rotation = o.rotation();
  // The box's bottom is raised off the ground, so it keeps its top where it was.
  const float raise = std::min(kClearance, half.y);
  box.half = {half.x, half.y - raise / 2, half.z};
  box.center = o.toWorld(b->center) + Vec3{0, raise / 2, 0};
  box.ignore = &object();
  return true;
}

void VehicleController::meet(const Collider& what, Vec3 n) {
  VehicleController* other = vehicleOf(what.object());
  const float into = dot(velocity_, n);  // below zero: towards what it met
  if (other && other != this) {
    // Two of one weight trade the speed with which they close along the face they met on.
    const float closing = dot(other->velocity_, n) - into;
    if (closing > 0) {
      const float e = closing > kRestingSpeed ? 0.5f * (bounce + other->bounce) : 0;
      const float share = 0.5f * (1 + e) * closing;
      velocity_ += n * share;
      other->knock(n * -share);
    }
    lastHit_ = &other->object();
  } else {
    if (into < 0) velocity_ -= n * ((1 + (-into > kRestingSpeed ? bounce : 0)) * into);
    lastHit_ = &what.object();
  }
  sinceHit_ = 0;
  hitAhead_ = dot(flat(object().forward()), n) < 0;
}

// The area's edges are a barrier it bounces off as it does off a solid.
void VehicleController::keepOnArea(Vec3& at) {
  const Object* a = area.get();
  if (!a) return;
  Vec3 local = a->toLocal(at);
  Vec3 v = a->rotation().inverse() * velocity_;
  bool met = false;
  auto keep = [&](float& p, float& s, float half, float outwards) {
    if (p * outwards <= half) return false;
    p = half * outwards;
    if (s * outwards > 0) s = -s * (s * outwards > kRestingSpeed ? bounce : 0);
    return true;
  };
  for (float side : {1.0f, -1.0f}) {
    if (keep(local.x, v.x, areaSize.x / 2, side)) {
      met = true;
      hitAhead_ = dot(flat(object().forward()), a->rotation() * Vec3{-side, 0, 0}) < 0;
    }
    if (keep(local.z, v.z, areaSize.z / 2, side)) {
      met = true;
      hitAhead_ = dot(flat(object().forward()), a->rotation() * Vec3{0, 0, -side}) < 0;
    }
  }
  if (!met) return;
  at = a->toWorld(local);
  velocity_ = a->rotation() * v;
  lastHit_ = area;
  sinceHit_ = 0;
}

void VehicleCamera::whenEnabled() { followed_ = {}; }

void VehicleCamera::afterFrame() {
  Object* t = target.get();
  if (!t) return;
  const Vec3 aim = t->position();
  const Vec3 chase = aim - t->forward() * distance + Vec3{0, height, 0};
  const bool fresh = followed_.get() != t;
  followed_ = t;
  Vec3 at = mode == CameraMode::SmoothFollow && !fresh
                ? lerp(object().position(), chase, clamp01(5 * deltaTime()))
                : chase;
  // Pulled in at once; eased back out by the follow itself once the way is clear.
  const Vec3 eye = aim + Vec3{0, eyeHeight, 0};
  const Vec3 way = at - eye;
  if (const float length = way.length(); length > 1e-4f)
    if (auto hit = sightPast(*t, eye, way / length, length))
      at = eye + way * (std::max(0.0f, hit->distance - pullInGap) / length);
  object().setPosition(at);
  object().lookAt(aim);
}

void VehicleCamera::inspect(Inspector& in) const {
  in.field("target", target);
  in.field("mode", mode == CameraMode::SmoothFollow ? "smooth follow" : "mouse orbit");
  in.field("distance", distance);
  in.field("height", height);
}

void VehicleController::inspect(Inspector& in) const {
  in.field("canControl", canControl);
  in.field("speed", speed);
  in.field("turnSpeed", turnSpeed);
  in.field("driver", driver);
  in.field("throttle", throttle_);
  in.field("steer", steer_);
  in.field("velocity", velocity_);
  in.field("lastHit", lastHit_);
}

WaypointFollower::Decision WaypointFollower::decide(const VehicleController& car) const {
  const Object* t = target.get();
  if (!t || !t->activeInHierarchy()) return {};
  if (car.hitAhead() && car.sinceHit() < backOff) return {-0.5f, 0};
  const Object& me = car.object();
  const Vec3 to = flat(t->position() - me.position()), nose = flat(me.forward());
  if (to.length() < 1e-3f || nose.length() < 1e-6f) return {};
  // The bearing of the target off the nose, positive to the right (turning right is positive
  // steering about the up axis).
  const float bearing = std::atan2(cross(nose, to).y, dot(nose, to)) / kDegToRad;
  Decision d;
  d.steer = clampf(bearing / fullSteerAngle, -1, 1);
  d.throttle = std::fabs(bearing) < 90 ? 1.0f : 0.3f;
  return d;
}

void WaypointFollower::inspect(Inspector& in) const {
  in.field("target", target);
  in.field("fullSteerAngle", fullSteerAngle);
  in.field("backOff", backOff);
}

}  // namespace eng
