#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine_hooks.h"
#include "engine/log.h"

namespace eng {

namespace {

// A collider placed in the world for one step: an oriented box or a sphere, with its world
// bounds for the cheap first test.
struct Shape {
  bool sphere = false;
  Vec3 c;        // world centre
  Vec3 axis[3];  // box: world directions of its local x, y and z
  float half[3] = {0, 0, 0};
  float r = 0;  // sphere radius
  Vec3 lo, hi;
};

Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float maxAbs(Vec3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

Shape boxShape(const Object& o, Vec3 center, Vec3 size) {
  Shape s;
  Quat q = o.rotation();
  s.c = o.toWorld(center);
  s.axis[0] = q * Vec3::right();
  s.axis[1] = q * Vec3::up();
  s.axis[2] = q * Vec3::forward();
  Vec3 h = scale(absv(size), absv(o.lossyScale())) * 0.5f;
  s.half[0] = h.x;
  s.half[1] = h.y;
  s.half[2] = h.z;
  Vec3 ext = absv(s.axis[0]) * h.x + absv(s.axis[1]) * h.y + absv(s.axis[2]) * h.z;
  s.lo = s.c - ext;
  s.hi = s.c + ext;
  return s;
}

Shape sphereShape(const Object& o, Vec3 center, float radius) {
  Shape s;
  s.sphere = true;
  s.c = o.toWorld(center);
  s.r = std::fabs(radius) * maxAbs(o.lossyScale());
  Vec3 ext{s.r, s.r, s.r};
  s.lo = s.c - ext;
  s.hi = s.c + ext;
  return s;
}

Shape shapeOf(const Collider& c) {
  if (auto* b = dynamic_cast<const BoxCollider*>(&c)) return boxShape(c.object(), b->center, b->size);
  if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return sphereShape(c.object(), s->center, s->radius);
  // A collider kind of its own is taken by its bounds.
  Shape s;
  c.bounds(s.lo, s.hi);
  s.c = (s.lo + s.hi) * 0.5f;
  s.axis[0] = Vec3::right();
  s.axis[1] = Vec3::up();
  s.axis[2] = Vec3::forward();
  Vec3 h = (s.hi - s.lo) * 0.5f;
  s.half[0] = h.x;
  s.half[1] = h.y;
  s.half[2] = h.z;
  return s;
}

bool boundsMeet(const Shape& a, const Shape& b) {
  return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y && a.lo.z <= b.hi.z &&
         b.lo.z <= a.hi.z;
}

// Point of box `b` nearest to `p`.
Vec3 nearestOnBox(const Shape& b, Vec3 p) {
  Vec3 d = p - b.c;
  Vec3 q = b.c;
  for (int i = 0; i < 3; ++i) q += b.axis[i] * clampf(dot(d, b.axis[i]), -b.half[i], b.half[i]);
  return q;
}

// Separating-axis test of two oriented boxes: the three face axes of each and the nine cross
// products of their edges.
bool boxesOverlap(const Shape& a, const Shape& b) {
  constexpr float kEps = 1e-6f;  // keeps near-parallel edge axes from producing false separations
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = dot(a.axis[i], b.axis[j]);
      AbsR[i][j] = std::fabs(R[i][j]) + kEps;
    }
  Vec3 d = b.c - a.c;
  float t[3] = {dot(d, a.axis[0]), dot(d, a.axis[1]), dot(d, a.axis[2])};
  for (int i = 0; i < 3; ++i) {
    float rb = b.half[0] * AbsR[i][0] + b.half[1] * AbsR[i][1] + b.half[2] * AbsR[i][2];
    if (std::fabs(t[i]) > a.half[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = a.half[0] * AbsR[0][j] + a.half[1] * AbsR[1][j] + a.half[2] * AbsR[2][j];
    float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::fabs(tj) > ra + b.half[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = a.half[i1] * AbsR[i2][j] + a.half[i2] * AbsR[i1][j];
      float rb = b.half[j1] * AbsR[i][j2] + b.half[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool shapesOverlap(const Shape& a, const Shape& b) {
  if (!boundsMeet(a, b)) return false;
  if (a.sphere && b.sphere) {
    Vec3 d = a.c - b.c;
    float r = a.r + b.r;
    return dot(d, d) <= r * r;
  }
  if (a.sphere || b.sphere) {
    const Shape& box = a.sphere ? b : a;
    const Shape& ball = a.sphere ? a : b;
    Vec3 d = nearestOnBox(box, ball.c) - ball.c;
    return dot(d, d) <= ball.r * ball.r;
  }
  return boxesOverlap(a, b);
}

bool shapeContains(const Shape& s, Vec3 p) {
  Vec3 d = p - s.c;
  if (s.sphere) return dot(d, d) <= s.r * s.r;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(dot(d, s.axis[i])) > s.half[i]) return false;
  return true;
}

// Distance along the unit direction `dir` to where the ray enters `s`. A ray that starts
// inside a shape does not hit it, so a body's own collider never stops its own probes.
std::optional<float> rayShape(const Shape& s, Vec3 origin, Vec3 dir, float maxDistance) {
  Vec3 m = origin - s.c;
  if (s.sphere) {
    float c = dot(m, m) - s.r * s.r;
    if (c < 0) return std::nullopt;
    float b = dot(m, dir);
    if (b > 0) return std::nullopt;
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    return t;
  }
  float o[3], d[3];
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    o[i] = dot(m, s.axis[i]);
    d[i] = dot(dir, s.axis[i]);
    if (std::fabs(o[i]) >= s.half[i]) inside = false;
  }
  if (inside) return std::nullopt;
  float tmin = 0, tmax = maxDistance;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > s.half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-s.half[i] - o[i]) / d[i];
    float t2 = (s.half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  return tmin;
}

std::string quoted(const Object& o) { return "\"" + o.name + "\""; }

// The physics of one engine: the live colliders and bodies (enabled, on active objects), the
// zone contacts of the last step, and the casts. Nothing here outlives a scene on its own: the
// unload switches off every collider and body of the scene, and they take their state along;
// gravity is a setting of the run and stays.
class PhysicsWorld : public Service {
 public:
  PhysicsWorld() {
    colliders_.reserve(256);
    bodies_.reserve(32);
    placed_.reserve(256);
    moving_.reserve(32);
    contacts_.reserve(64);
    events_.reserve(16);
  }

  Vec3 gravity{0, -9.81f, 0};

  void add(Collider& c) {
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
  }
  // A collider that goes (disabled, its object deactivated or destroyed) takes its contacts
  // with it without a leave: a thing that is switched off reports nothing more.
  void remove(Collider& c) {
    std::erase(colliders_, &c);
    std::erase_if(contacts_, [&](const Contact& k) { return k.a == &c || k.b == &c; });
  }
  void add(Body& b) {
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
  }
  void remove(Body& b) { std::erase(bodies_, &b); }

  void physics(float dt) override {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->integrate(dt, gravity);
    findContacts();
    deliver();
  }

  std::optional<RayHit> cast(Vec3 origin, Vec3 dir, float maxDistance, bool hitZones) const {
    std::optional<RayHit> best;
    for (Collider* c : colliders_) {
      if (c->isZone && !hitZones) continue;
      auto t = rayShape(shapeOf(*c), origin, dir, maxDistance);
      if (t && (!best || *t < best->distance)) best = RayHit{c, origin + dir * *t, *t};
    }
    return best;
  }

 private:
  struct Placed {
    Collider* c;
    Shape s;
    Body* body;  // the nearest live body on the collider's object or an ancestor
    bool skip;   // on its way out: tested against nothing
  };
  struct Contact {
    Collider* a;
    Collider* b;
    bool seen;
  };
  struct Event {
    Handle<Collider> a, b;
    bool entered;
  };

  Body* bodyOf(const Collider& c) const {
    for (const Object* o = &c.object(); o; o = o->parent())
      for (Body* b : bodies_)
        if (&b->object() == o) return b;
    return nullptr;
  }

  const Placed* placedOf(const Collider* c) const {
    for (const Placed& p : placed_)
      if (p.c == c) return &p;
    return nullptr;
  }

  static bool qualifies(const Placed& p, const Placed& q) {
    return !p.skip && !q.skip && (p.c->isZone || q.c->isZone) && (p.body || q.body) && p.body != q.body;
  }

  void findContacts() {
    placed_.clear();
    moving_.clear();
    events_.clear();
    for (Collider* c : colliders_) {
      bool skip = c->doomed() || c->object().doomed();
      Body* body = bodyOf(*c);
      if (body && !skip) moving_.push_back(placed_.size());
      placed_.push_back({c, shapeOf(*c), body, skip});
    }
    for (Contact& k : contacts_) k.seen = false;
    // Still scenery never touches still scenery: every pair tested has a moving side.
    for (size_t i : moving_) {
      const Placed& p = placed_[i];
      for (size_t j = 0; j < placed_.size(); ++j) {
        const Placed& q = placed_[j];
        if (j == i || (q.body && !q.skip && j < i) || !qualifies(p, q)) continue;
        if (!shapesOverlap(p.s, q.s)) continue;
        auto known = std::find_if(contacts_.begin(), contacts_.end(), [&](const Contact& k) {
          return (k.a == p.c && k.b == q.c) || (k.a == q.c && k.b == p.c);
        });
        if (known != contacts_.end()) {
          known->seen = true;
        } else {
          contacts_.push_back({p.c, q.c, true});
          events_.push_back({Handle<Collider>(p.c), Handle<Collider>(q.c), true});
        }
      }
    }
    for (const Contact& k : contacts_) {
      if (k.seen) continue;
      const Placed* p = placedOf(k.a);
      const Placed* q = placedOf(k.b);
      // A pair that is no longer tested (a side on its way out, or no body left) ends quietly.
      if (p && q && qualifies(*p, *q)) events_.push_back({Handle<Collider>(k.a), Handle<Collider>(k.b), false});
    }
    std::erase_if(contacts_, [](const Contact& k) { return !k.seen; });
  }

  // The object of each collider hears of the other's object; so does the object that carries
  // the body, when the collider sits below it.
  void tell(Collider& self, Object& other, bool entered) {
    Object& own = self.object();
    EngineHooks::deliverZone(own, other, entered);
    if (Body* b = bodyOf(self); b && &b->object() != &own) EngineHooks::deliverZone(b->object(), other, entered);
  }

  void deliver() {
    // Handlers may switch colliders off or even replace the scene, so everything is looked up
    // again through its handle before it is used.
    for (size_t i = 0; i < events_.size(); ++i) {
      Handle<Collider> ha = events_[i].a, hb = events_[i].b;
      bool entered = events_[i].entered;
      Collider* a = ha.get();
      Collider* b = hb.get();
      if (!a || !b || !a->activeAndEnabled() || !b->activeAndEnabled()) continue;
      if (!a->isZone && b->isZone) std::swap(ha, hb);  // the zone's side hears first
      tell(*ha, hb->object(), entered);
      if (ha && hb) tell(*hb, ha->object(), entered);
    }
  }

  std::vector<Collider*> colliders_;
  std::vector<Body*> bodies_;
  std::vector<Placed> placed_;
  std::vector<size_t> moving_;
  std::vector<Contact> contacts_;
  std::vector<Event> events_;
};

PhysicsWorld& world(Engine& e) { return e.service<PhysicsWorld>(); }

}  // namespace

// ---------------------------------------------------------------- colliders

void Collider::whenEnabled() { world(engine()).add(*this); }
void Collider::whenDisabled() { world(engine()).remove(*this); }

bool Collider::containsPoint(Vec3 world) const { return shapeContains(shapeOf(*this), world); }
bool Collider::overlaps(const Collider& other) const { return shapesOverlap(shapeOf(*this), shapeOf(other)); }
std::optional<float> Collider::raycast(Vec3 origin, Vec3 dir, float maxDistance) const {
  Vec3 d = dir.normalized();
  if (d.length() == 0) return std::nullopt;
  return rayShape(shapeOf(*this), origin, d, maxDistance);
}

namespace {
void boundsOf(const Collider& c, Vec3& lo, Vec3& hi) {
  Shape s = shapeOf(c);
  lo = s.lo;
  hi = s.hi;
}
}  // namespace

void BoxCollider::bounds(Vec3& lo, Vec3& hi) const { boundsOf(*this, lo, hi); }
void SphereCollider::bounds(Vec3& lo, Vec3& hi) const { boundsOf(*this, lo, hi); }

// ---------------------------------------------------------------- bodies

void Body::addForce(Vec3 f, ForceMode mode) {
  if (!isFinite(f)) {
    log::platformError("Body on " + quoted(object()) + ": a force that is not a number was ignored");
    return;
  }
  bool massScaled = mode == ForceMode::Force || mode == ForceMode::Impulse;
  if (massScaled && !(mass > 0)) {
    log::platformError("Body on " + quoted(object()) + ": a force needs a mass above zero, the mass is " +
                       std::to_string(mass));
    return;
  }
  if (kinematic) return;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += f; break;
    case ForceMode::Acceleration: pendingAcceleration_ += f; break;
    case ForceMode::Impulse: velocity += f / mass; break;
    case ForceMode::VelocityChange: velocity += f; break;
  }
}

void Body::movePosition(Vec3 p) {
  if (!isFinite(p)) {
    log::platformError("Body on " + quoted(object()) + ": a move to a place that is not a number was ignored");
    return;
  }
  pendingMove_ = p;
}

void Body::whenEnabled() { world(engine()).add(*this); }

void Body::whenDisabled() {
  // Forces and moves were meant for a step this body will not take.
  pendingForce_ = {};
  pendingAcceleration_ = {};
  pendingMove_.reset();
  world(engine()).remove(*this);
}

void Body::integrate(float dt, Vec3 g) {
  Object& o = object();
  if (pendingMove_) {
    o.setPosition(*pendingMove_);
    pendingMove_.reset();
  }
  if (!kinematic) {
    Vec3 a = pendingAcceleration_;
    if (mass > 0) a += pendingForce_ / mass;
    if (useGravity) a += g;
    velocity += a * dt;
    // A body at rest is left alone, so a parented body does not creep by rounding.
    if (velocity != Vec3::zero()) o.setPosition(o.position() + velocity * dt);
    if (freezeRotation) {
      angularVelocity = {};
    } else if (float w = angularVelocity.length(); w > 0) {
      o.setRotation(Quat::axisAngle(angularVelocity, w * dt) * o.rotation());
    }
  }
  pendingForce_ = {};
  pendingAcceleration_ = {};
}

// ---------------------------------------------------------------- queries

std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitZones) {
  Vec3 d = direction.normalized();
  if (d.length() == 0 || !isFinite(origin) || std::isnan(maxDistance) || maxDistance < 0) return std::nullopt;
  return world(Engine::current()).cast(origin, d, maxDistance, hitZones);
}

std::optional<RayHit> linecast(Vec3 from, Vec3 to, bool hitZones) {
  Vec3 span = to - from;
  float len = span.length();
  if (len == 0 || !isFinite(span)) return std::nullopt;
  return world(Engine::current()).cast(from, span / len, len, hitZones);
}

Vec3& gravity() { return world(Engine::current()).gravity; }

}  // namespace eng
