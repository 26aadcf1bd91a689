#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include "engine/engine_hooks.h"
#include "engine/log.h"
#include "engine/physics_bench.h"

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

// Pushes shorter than this are rounding, not overlaps: a walker standing on the ground touches it.
constexpr float kLeastPush = 1e-4f;

Vec3 nearestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
  const Vec3 ab = b - a;
  const float len2 = dot(ab, ab);
  const float t = len2 > 0 ? clampf(dot(p - a, ab) / len2, 0, 1) : 0;
  return a + ab * t;
}

// How far to move a capsule (the segment a-b swollen by r) so that it no longer overlaps `s`;
// zero when it does not. A capsule whose axis is inside a box leaves by the shortest way
// along the box's axes that does not lead downwards, so a walker is never pushed into the
// ground it stands on.
Vec3 capsulePush(const Shape& s, Vec3 a, Vec3 b, float r) {
  if (s.sphere) {
    const Vec3 q = nearestOnSegment(a, b, s.c);
    const Vec3 d = q - s.c;
    const float dist = d.length(), reach = r + s.r;
    if (dist >= reach) return {};
    if (dist > 1e-6f) return d * ((reach - dist) / dist);
    return Vec3::up() * reach;
  }
  // The distance from a box along a segment is convex, so a golden-section search finds the
  // segment's nearest point.
  auto gap = [&](float t) {
    const Vec3 p = a + (b - a) * t;
    const Vec3 d = p - nearestOnBox(s, p);
    return dot(d, d);
  };
  float lo = 0, hi = 1;
  constexpr float kGolden = 0.618034f;
  float m1 = hi - kGolden * (hi - lo), m2 = lo + kGolden * (hi - lo);
  float g1 = gap(m1), g2 = gap(m2);
  for (int i = 0; i < 24; ++i) {
    if (g1 < g2) {
      hi = m2, m2 = m1, g2 = g1;
      m1 = hi - kGolden * (hi - lo), g1 = gap(m1);
    } else {
      lo = m1, m1 = m2, g1 = g2;
      m2 = lo + kGolden * (hi - lo), g2 = gap(m2);
    }
  }
  float t = (lo + hi) * 0.5f;
  for (float end : {0.0f, 1.0f})
    if (gap(end) < gap(t)) t = end;
  const Vec3 p = a + (b - a) * t;
  const Vec3 d = p - nearestOnBox(s, p);
  const float dist = d.length();
  if (dist >= r) return {};
  if (dist > 1e-5f) return d * ((r - dist) / dist);
  Vec3 best;
  float bestLength = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    const float ea = dot(a - s.c, s.axis[i]), eb = dot(b - s.c, s.axis[i]);
    const float lowest = std::min(ea, eb) - r, highest = std::max(ea, eb) + r;
    for (float side : {1.0f, -1.0f}) {
      const Vec3 dir = s.axis[i] * side;
      if (dir.y < -0.5f) continue;
      const float amount = side > 0 ? s.half[i] - lowest : highest + s.half[i];
      if (amount < bestLength) {
        bestLength = amount;
        best = dir * amount;
      }
    }
  }
  return best;
}

// The normal of the surface of `s` at a point on it. Where faces meet (an edge, a corner, which
// Bullet rounds by its margin) the most upward face is taken: a kerb's edge is the edge of
// ground to stand on. `otherwise` serves a point that lies on no face.
Vec3 surfaceNormal(const Shape& s, Vec3 p, Vec3 otherwise) {
  if (s.sphere) {
    const Vec3 d = p - s.c;
    return d.length() > 1e-6f ? d.normalized() : otherwise;
  }
  constexpr float kOnFace = 0.05f;
  Vec3 best = otherwise;
  bool found = false;
  for (int i = 0; i < 3; ++i) {
    const float l = dot(p - s.c, s.axis[i]);
    if (std::fabs(l) < s.half[i] - kOnFace) continue;
    const Vec3 n = s.axis[i] * (l >= 0 ? 1.0f : -1.0f);
    if (!found || n.y > best.y) best = n;
    found = true;
  }
  return best;
}

// When a box moving along `d` first meets the shape `s`, by separating axes: the faces of
// both boxes and the cross products of their edges are the only ways two boxes can stay apart,
// so the moment the last of them closes is the moment they meet, exactly. A sphere is taken
// as the cube round it, turned with the box. The answer is the fraction of `d` and the normal
// of the face met (pointing back at the box); nothing when the box misses, only grazes, or
// starts inside and moves out. A box that does not move is met by what it stands inside, with
// the shortest way out of it (`normal`, `depth`).
struct BoxMeeting {
  float fraction;
  Vec3 normal;
  float depth;  // how far it starts inside, along `normal` (0 when it starts clear)
};
std::optional<BoxMeeting> boxMeets(const Shape& a, Vec3 d, const Shape& s) {
  Vec3 axisB[3] = {s.axis[0], s.axis[1], s.axis[2]};
  float halfB[3] = {s.half[0], s.half[1], s.half[2]};
  if (s.sphere)
    for (int i = 0; i < 3; ++i) axisB[i] = a.axis[i], halfB[i] = s.r;
  Vec3 axes[15];
  int n = 0;
  for (int i = 0; i < 3; ++i) axes[n++] = a.axis[i];
  for (int i = 0; i < 3; ++i) axes[n++] = axisB[i];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Edges that run side by side add nothing the faces do not.
      const Vec3 c = cross(a.axis[i], axisB[j]);
      if (c.length() > 1e-4f) axes[n++] = c.normalized();
    }
  // Boxes no deeper in one another than this only touch: resting against a wall is not hitting it.
  constexpr float kTouching = 1e-5f;
  float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
  Vec3 enterNormal, shallowNormal;
  float shallowest = std::numeric_limits<float>::infinity();
  const Vec3 apart = s.c - a.c;
  for (int k = 0; k < n; ++k) {
    const Vec3 l = axes[k];
    float reach = 0;
    for (int i = 0; i < 3; ++i)
      reach += a.half[i] * std::fabs(dot(a.axis[i], l)) + halfB[i] * std::fabs(dot(axisB[i], l));
    const float gap = dot(apart, l), v = dot(d, l);
    const float depth = reach - std::fabs(gap);
    if (depth < shallowest) {
      shallowest = depth;
      shallowNormal = gap > 0 ? -l : l;
    }
    if (std::fabs(v) < 1e-9f) {
      if (depth <= kTouching) return std::nullopt;  // apart along it the whole way
      continue;
    }
    const float t0 = (gap - reach) / v, t1 = (gap + reach) / v;
    const float in = std::min(t0, t1), out = std::max(t0, t1);
    if (in > enter) {
      enter = in;
      enterNormal = v > 0 ? -l : l;
    }
    leave = std::min(leave, out);
  }
  if (shallowest > kTouching && d == Vec3::zero()) return BoxMeeting{0, shallowNormal, shallowest};
  if (enter > leave || enter > 1 || leave <= 0) return std::nullopt;
  if (enter >= 0) return BoxMeeting{enter, enterNormal, 0};
  // It starts inside: stopped only when it goes deeper, by the shortest way out.
  if (shallowest <= kTouching || dot(d, shallowNormal) >= 0) return std::nullopt;
  return BoxMeeting{0, shallowNormal, shallowest};
}

std::string quoted(const Object& o) { return "\"" + o.name + "\""; }

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Quat fromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Broadphase groups: still scenery is only ever paired with something that moves.
constexpr int kStillGroup = 1;
constexpr int kMovingGroup = 2;

// What a collider is to Bullet: still scenery, a kinematic object of its own that follows its
// object, or a part of its free body's shape.
enum class Mode { Still, Kinematic, InBody };
enum class Kind { Box, Sphere, Bounds };
enum : int { kColliderObject = 1, kBodyObject = 2 };

struct BodyRec;
struct ObjectRec;

struct ColliderRec {
  Collider* c = nullptr;
  Kind kind = Kind::Bounds;
  uint64_t serial = 0;  // order of joining: the order zone events are told in
  size_t index = 0;     // in the world's list
  ObjectRec* place = nullptr;
  BodyRec* owner = nullptr;  // the nearest live body on its object or an ancestor
  Mode mode = Mode::Still;
  bool moved = false;  // a still collider whose object has moved: kinematic from then on
  bool awake = false;          // on the list of those Bullet looks at
  bool movedThisStep = false;  // placed anew since the last step: it stays awake
  uint64_t movedAt = 0;        // the world's count of moves when it last moved or joined
  std::unique_ptr<btCollisionShape> shape;
  btDefaultMotionState motion;
  std::unique_ptr<btRigidBody> rb;  // its own Bullet object, unless it is part of its body
  // What the shape was built from.
  Vec3 scaleUsed, sizeUsed, centerUsed;
  float radiusUsed = 0;
  // The zone flag decides which pairs are tested at all (and what Bullet lets it push), so a
  // flag written after the collider joined places it afresh like a new size does.
  bool zoneUsed = false;
  // A shape field was written since the last step: the record waits on the world's list.
  std::vector<ColliderRec*>* reshapedList = nullptr;
  bool reshapeQueued = false;
  void shapeWritten() {
    if (reshapeQueued) return;
    reshapeQueued = true;
    reshapedList->push_back(this);
  }
};

struct BodyRec {
  Body* b = nullptr;
  size_t index = 0;
  ObjectRec* place = nullptr;
  bool freeUsed = false;  // has a Bullet body: neither kinematic nor gone
  std::unique_ptr<btCompoundShape> compound;
  btDefaultMotionState motion;
  std::unique_ptr<btRigidBody> rb;
  std::vector<ColliderRec*> parts;  // the compound's children, in order
  // The object's placement and the body's fields as the world last left them: anything else
  // was written by game code and is taken over in the next step.
  Vec3 leftAt;
  Quat leftTurned;
  Vec3 leftVelocity, leftSpin;
  Vec3 bulletAt;  // Bullet's placement of the body after the last step or move
  Quat bulletTurned;
  float massUsed = -1;
  bool gravityUsed = false, frozenUsed = false;
};

// The physics parts of one object; it watches the object's placement for them.
struct ObjectRec final : TransformWatcher {
  Object* o = nullptr;
  std::vector<ObjectRec*>* movedList = nullptr;
  std::vector<ColliderRec*> colliders;
  BodyRec* body = nullptr;
  void placementChanged(Object& obj) override {
    EngineHooks::watchQueued(obj) = true;
    movedList->push_back(this);
  }
};

Kind kindOf(const Collider& c) {
  if (dynamic_cast<const BoxCollider*>(&c)) return Kind::Box;
  if (dynamic_cast<const SphereCollider*>(&c)) return Kind::Sphere;
  return Kind::Bounds;
}

// Bullet's world walks every object it holds in a few places of each step, still scenery
// included, though only what moves has anything to do there. With a park copied many times
// over those walks were a good part of the step, so this world walks its moving objects only.
// What each walk does to a moving object is unchanged.
class MovingOnlyWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // A kinematic object here has no mass, so Bullet files it with the still scenery; it is
  // kept in a list of its own as well.
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body->isKinematicObject() && body->isStaticObject()) kinematic_.push_back(body);
  }
  void removeRigidBody(btRigidBody* body) override {
    if (body->isKinematicObject()) kinematic_.remove(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
  }

  // Still scenery is asleep from the start and never has its bounds taken again (it is
  // placed anew when it moves), so only moving objects can need it.
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) updateIfActive(m_nonStaticRigidBodies[i]);
    for (int i = 0; i < kinematic_.size(); ++i) updateIfActive(kinematic_[i]);
  }

  void saveKinematicState(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) saveIfKinematic(m_nonStaticRigidBodies[i], timeStep);
    for (int i = 0; i < kinematic_.size(); ++i) saveIfKinematic(kinematic_[i], timeStep);
  }

  // Islands group free bodies for the solver; with none in the world there is nothing to
  // group, and the empty grouping is what Bullet's own walk would have produced.
  void calculateSimulationIslands() override {
    if (hasFreeBody())
      btDiscreteDynamicsWorld::calculateSimulationIslands();
    else
      getSimulationIslandManager()->initUnionFind(0);
  }

  // One step. With no free body in the world nothing can be pushed, fall or be solved for, and
  // a kinematic object's speed is of use to nobody, so only the contacts are found. Kinematic
  // objects are taken as standing where they are now, which is where the next full step
  // measures their speed from.
  void advance(btScalar dt) {
    if (hasFreeBody()) {
      stepSimulation(dt, 0, dt);
      return;
    }
    if (btFuzzyZero(dt)) return;  // a full step of no time finds no contacts either
    for (int i = 0; i < kinematic_.size(); ++i)
      kinematic_[i]->setInterpolationWorldTransform(kinematic_[i]->getWorldTransform());
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->isKinematicObject())
        m_nonStaticRigidBodies[i]->setInterpolationWorldTransform(m_nonStaticRigidBodies[i]->getWorldTransform());
    getDispatchInfo().m_timeStep = dt;
    getDispatchInfo().m_stepCount = 0;
    performDiscreteCollisionDetection();
  }

 private:
  void updateIfActive(btRigidBody* body) {
    if (m_forceUpdateAllAabbs || body->isActive()) updateSingleAabb(body);
  }
  bool hasFreeBody() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (!m_nonStaticRigidBodies[i]->isStaticOrKinematicObject()) return true;
    return false;
  }
  static void saveIfKinematic(btRigidBody* body, btScalar timeStep) {
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
  }

  btAlignedObjectArray<btRigidBody*> kinematic_;
};

// Keeps out of the narrow phase every pair whose contact nobody reads: a free body meets
// everything its groups allow (its solver needs the pairs), but two colliders of their own
// pair only when they could make a zone contact (one is a zone, one belongs to a body, not
// both to the same one). Two solids (a car's shell on the ground) or a car's zone against its
// own shell were solved in every step only for the result to be thrown away. A collider's
// zone flag and body are fixed while it takes part: a change of either places it afresh,
// and its pairs are asked for again.
struct ReadPairsOnly final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// A Bullet world sized for a park: its pools of contact records start small and grow on the
// heap when a scene needs more, instead of clearing megabytes at start-up.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

// The physics of one engine on a Bullet world: the live colliders and bodies (enabled, on
// active objects), the zone contacts of the last step, and the casts. Nothing here outlives a
// scene on its own: the unload switches off every collider and body of the scene, and they
// take their state along; gravity is a setting of the run and stays. Objects may be freed
// without their colliders leaving (the engine's own teardown), so the destructor touches no
// object.
class PhysicsWorld : public Service {
 public:
  PhysicsWorld() : config_(poolSizes()), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&readPairsOnly_);
    world_.setGravity(toBt(gravity));
    gravityUsed_ = gravity;
    // Still scenery is placed once; only what moves has its bounds looked at each step.
    world_.setForceUpdateAllAabbs(false);
    // What moves (a car, a ride's seat, the walker) is filed in the broadphase with a quarter
    // of its size to spare ahead of it, so a steady mover is paired anew every few steps, not
    // every step.
    broadphase_.setVelocityPrediction(0.5f);
    colliders_.reserve(256);
    reshaped_.reserve(64);
    reshaping_.reserve(64);
    bodies_.reserve(32);
    moved_.reserve(64);
    awake_.reserve(256);
    handling_.reserve(64);
    contacts_.reserve(64);
    touching_.reserve(64);
    events_.reserve(64);
    leaving_.reserve(64);
    nearby_.reserve(64);
  }
  ~PhysicsWorld() override {
    for (auto& r : colliders_)
      if (r->rb) world_.removeRigidBody(r->rb.get());
    for (auto& b : bodies_)
      if (b->rb) world_.removeRigidBody(b->rb.get());
  }

  Vec3 gravity{0, -9.81f, 0};

  void add(Collider& c) {
    if (EngineHooks::worldRecord(c)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->c = &c;
    rec->kind = kindOf(c);
    rec->serial = ++serials_;
    rec->index = colliders_.size();
    rec->place = placeOf(c.object());
    rec->place->colliders.push_back(rec.get());
    EngineHooks::worldRecord(c) = rec.get();
    rec->owner = ownerOf(c);
    rec->reshapedList = &reshaped_;
    colliders_.push_back(std::move(rec));
    ColliderRec& r = *colliders_.back();
    settle(r);
  }

  // A collider that goes (disabled, its object deactivated or destroyed) takes its contacts
  // with it without a leave: a thing that is switched off reports nothing more.
  void remove(Collider& c) {
    auto* r = static_cast<ColliderRec*>(EngineHooks::worldRecord(c));
    if (!r) return;
    // What rested on it may fall: no rest holds across a collider's leaving.
    lastLeaving_ = ++moves_;
    std::erase_if(contacts_, [&](const Pair& k) { return k.a == r || k.b == r; });
    std::erase_if(touching_, [&](const Pair& k) { return k.a == r || k.b == r; });
    unsettle(*r);
    if (r->reshapeQueued) std::erase(reshaped_, r);
    std::erase(r->place->colliders, r);
    releasePlace(r->place);
    EngineHooks::worldRecord(c) = nullptr;
    size_t i = r->index;
    colliders_[i] = std::move(colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
  }

  void add(Body& b) {
    if (EngineHooks::worldRecord(b)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->b = &b;
    rec->index = bodies_.size();
    rec->place = placeOf(b.object());
    rec->place->body = rec.get();
    EngineHooks::worldRecord(b) = rec.get();
    bodies_.push_back(std::move(rec));
    ownersStale_ = true;
  }

  void remove(Body& b) {
    auto* r = static_cast<BodyRec*>(EngineHooks::worldRecord(b));
    if (!r) return;
    r->place->body = nullptr;
    dropFreeBody(*r);
    // Its colliders go back to still scenery, or to a body further up, at once.
    for (auto& c : colliders_)
      if (c->owner == r) {
        unsettle(*c);
        c->owner = ownerOf(*c->c);
        settle(*c);
      }
    releasePlace(r->place);
    EngineHooks::worldRecord(b) = nullptr;
    size_t i = r->index;
    bodies_[i] = std::move(bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();
    ownersStale_ = true;
  }

  void physics(float dt) override {
    if (!(gravity == gravityUsed_)) {
      gravityUsed_ = gravity;
      world_.setGravity(toBt(gravity));
      for (auto& b : bodies_) b->massUsed = -1;  // gravity is set again with the body's settings
    }
    if (ownersStale_ || treeChanges_ != Object::treeChanges()) refreshOwners();
    refreshChangedShapes();
    if (bodies_.empty()) {
      // With no body nothing falls and no pair can be told of (the contacts there were end
      // quietly, as they do when their body goes), so the step is left out; what moved is
      // placed at once, bounds included, for the casts.
      followMoves(true);
      contacts_.clear();
      return;
    }
    for (auto& b : bodies_) beforeStep(*b, dt);
    followMoves(false);  // the step takes the bounds of everything that moves
    world_.advance(dt);
    sleepWhatKeptStill();
    for (auto& b : bodies_) afterStep(*b);
    findContacts();
    deliver();
  }

  void stepBulletOnly(float dt) { world_.advance(dt); }

  std::optional<RayHit> cast(Vec3 origin, Vec3 dir, float maxDistance, bool hitZones, const Object* ignore = nullptr,
                             bool sight = false) {
    // Bullet's tree of bounds finds the candidates; each is measured once, on its exact shape,
    // so a hit at the very end of the reach counts and a collider the ray starts in is passed
    // over. Bullet's own ray test would measure each again on its rounded shape, only for the
    // answer to be thrown away.
    followMoves(true);
    // An endless reach is taken as a long one: the tree's walk needs an end point.
    constexpr float kLongestRay = 1e6f;
    maxDistance = std::min(maxDistance, kLongestRay);
    const float reach = maxDistance + 1e-3f + maxDistance * 1e-4f;
    Ray ray(origin, dir, maxDistance, hitZones, reach);
    ray.ignore = ignore;
    ray.sight = sight;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    broadphase_.rayTest(from, to, ray);
    return ray.best;
  }

  // ---------------------------------------------------------------- the standing capsule

  std::optional<CapsuleHit> sweep(const Capsule& c, Vec3 from, Vec3 to) {
    followMoves(true);
    const btVector3 motion = toBt(to - from);
    if (motion.length2() == 0) return std::nullopt;
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(toBt(from + Vec3{0, c.height * 0.5f, 0}));
    b.setOrigin(toBt(to + Vec3{0, c.height * 0.5f, 0}));
    Sweep cb(c.ignore, motion);
    if (motion.x() == 0 && motion.z() == 0 && motion.y() < 0) cb.straightDown = &from;
    world_.convexSweepTest(capsuleShape(c), a, b, cb);
    if (cb.flat && (!cb.hit || cb.flatFraction < cb.m_closestHitFraction))
      return CapsuleHit{cb.flat, cb.flatPoint, Vec3::up(), Vec3::up(), cb.flatFraction};
    if (!cb.hit) return std::nullopt;
    const Vec3 point = fromBt(cb.m_hitPointWorld), normal = fromBt(cb.normal);
    return CapsuleHit{cb.hit, point, normal, surfaceNormal(shapeOf(*cb.hit), point, normal), cb.m_closestHitFraction};
  }

  uint64_t moves() {
    followMoves(true);
    return moves_;
  }

  bool stillSince(const Capsule& c, Vec3 base, float margin, uint64_t since) {
    followMoves(true);
    if (lastLeaving_ > since) return false;
    const Vec3 m{c.radius + margin, margin, c.radius + margin};
    const Vec3 lo = base - m, hi = base + Vec3{0, c.height, 0} + m;
    nearby_.clear();
    Nearby found(nearby_);
    const btDbvtVolume box = btDbvtVolume::FromMM(toBt(lo), toBt(hi));
    for (btDbvt& set : broadphase_.m_sets)
      if (set.m_root) set.collideTVNoStackAlloc(set.m_root, box, treeStack_, found);
    for (const btCollisionObject* o : nearby_) {
      if (o->getUserIndex() == kBodyObject) return false;  // a free body may move at any step
      const ColliderRec* r = recOf(o, -1);
      if (!r || r->c->isZone || below(r->c->object(), c.ignore)) continue;
      if (r->movedAt > since) return false;
    }
    return true;
  }

  // The largest push that ends one of the capsule's overlaps, over a few rounds: each round
  // takes the deepest overlap only, so two walls the capsule stands between are both left.
  Vec3 pushOut(const Capsule& c, Vec3 base) {
    followMoves(true);
    Vec3 total;
    for (int round = 0; round < 4; ++round) {
      const Vec3 a = base + total + Vec3{0, c.radius, 0};
      const Vec3 b = base + total + Vec3{0, std::max(c.radius, c.height - c.radius), 0};
      Vec3 lo = a - Vec3{c.radius, c.radius, c.radius}, hi = b + Vec3{c.radius, c.radius, c.radius};
      nearby_.clear();
      Nearby found(nearby_);
      const btDbvtVolume box = btDbvtVolume::FromMM(toBt(lo), toBt(hi));
      for (btDbvt& set : broadphase_.m_sets)
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, box, treeStack_, found);
      Vec3 deepest;
      for (const btCollisionObject* o : nearby_) {
        auto consider = [&](ColliderRec* r) {
          if (!r || !r->shape || r->c->isZone || below(r->c->object(), c.ignore)) return;
          const Vec3 push = capsulePush(shapeOf(*r->c), a, b, c.radius);
          if (dot(push, push) > dot(deepest, deepest)) deepest = push;
        };
        if (o->getUserIndex() == kBodyObject) {
          for (ColliderRec* r : static_cast<const BodyRec*>(o->getUserPointer())->parts) consider(r);
        } else {
          consider(recOf(o, -1));
        }
      }
      if (!(deepest.length() > kLeastPush)) break;
      total += deepest;
    }
    return total;
  }

  // The nearest solid a box meets on its way, from the candidates in the tree of bounds round
  // the whole way, each measured on its exact shape; with no way to go, the solid it stands
  // deepest inside.
  std::optional<BoxHit> sweep(const Box& box, Vec3 motion) {
    followMoves(true);
    Shape moving;
    moving.c = box.center;
    const Vec3 half = absv(box.half);
    moving.axis[0] = box.rotation * Vec3::right();
    moving.axis[1] = box.rotation * Vec3::up();
    moving.axis[2] = box.rotation * Vec3::forward();
    moving.half[0] = half.x;
    moving.half[1] = half.y;
    moving.half[2] = half.z;
    const Vec3 ext = absv(moving.axis[0]) * half.x + absv(moving.axis[1]) * half.y + absv(moving.axis[2]) * half.z;
    const Vec3 to = box.center + motion;
    const Vec3 lo =
        Vec3{std::min(box.center.x, to.x), std::min(box.center.y, to.y), std::min(box.center.z, to.z)} - ext;
    const Vec3 hi =
        Vec3{std::max(box.center.x, to.x), std::max(box.center.y, to.y), std::max(box.center.z, to.z)} + ext;
    nearby_.clear();
    Nearby found(nearby_);
    const btDbvtVolume span = btDbvtVolume::FromMM(toBt(lo), toBt(hi));
    for (btDbvt& set : broadphase_.m_sets)
      if (set.m_root) set.collideTVNoStackAlloc(set.m_root, span, treeStack_, found);
    std::optional<BoxHit> best;
    uint64_t bestSerial = 0;
    auto consider = [&](ColliderRec* r) {
      if (!r || !r->shape || r->c->isZone || below(r->c->object(), box.ignore)) return;
      const Shape s = shapeOf(*r->c);
      if (s.hi.x < lo.x || s.lo.x > hi.x || s.hi.y < lo.y || s.lo.y > hi.y || s.hi.z < lo.z || s.lo.z > hi.z) return;
      const auto m = boxMeets(moving, motion, s);
      if (!m) return;
      // Of two met at once (or as deep), the one that joined the world first, whatever order
      // the tree gives.
      if (best) {
        const float a = motion == Vec3::zero() ? best->depth : -best->fraction;
        const float b = motion == Vec3::zero() ? m->depth : -m->fraction;
        if (b < a || (b == a && r->serial > bestSerial)) return;
      }
      best = BoxHit{r->c, m->normal, m->fraction, m->depth};
      bestSerial = r->serial;
    };
    for (const btCollisionObject* o : nearby_) {
      if (o->getUserIndex() == kBodyObject) {
        for (ColliderRec* r : static_cast<const BodyRec*>(o->getUserPointer())->parts) consider(r);
      } else {
        consider(recOf(o, -1));
      }
    }
    return best;
  }

 private:
  struct Pair {
    ColliderRec* a;  // the one that joined first
    ColliderRec* b;
    bool operator<(const Pair& o) const {
      return a->serial != o.a->serial ? a->serial < o.a->serial : b->serial < o.b->serial;
    }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  struct Event {
    Handle<Collider> a, b;
    bool entered;
  };

  // The ray's walk of the tree of bounds: every collider whose bounds it crosses, zones only
  // when asked for, and not those of `ignore`, is measured on its exact shape.
  struct Ray : btBroadphaseRayCallback {
    Ray(Vec3 o, Vec3 d, float m, bool z, float r) : origin(o), dir(d), maxDistance(m), zones(z) {
      // The walk's own set-up, as for any ray through Bullet's tree.
      const btVector3 way = toBt(d);
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = way[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / way[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
      }
      m_lambda_max = r;
    }
    Vec3 origin, dir;
    float maxDistance;
    bool zones;
    const Object* ignore = nullptr;
    bool sight = false;  // passes through see-through colliders
    std::optional<RayHit> best;
    bool process(const btBroadphaseProxy* proxy) override {
      // A ray meets still scenery and moving things, not a free body that has no shape.
      if (!(proxy->m_collisionFilterMask & (kStillGroup | kMovingGroup))) return true;
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == kBodyObject) {
        for (ColliderRec* r : static_cast<const BodyRec*>(o->getUserPointer())->parts) consider(r);
      } else {
        consider(recOf(o, -1));
      }
      return true;
    }
    void consider(ColliderRec* r) {
      if (!r || (r->c->isZone && !zones) || (sight && r->c->seeThrough) || below(r->c->object(), ignore)) return;
      auto t = rayShape(shapeOf(*r->c), origin, dir, maxDistance);
      if (t && (!best || *t < best->distance)) best = RayHit{r->c, origin + dir * *t, *t};
    }
  };

  // The nearest solid the capsule runs into, passing over zones, the walker's own colliders and
  // any surface it only grazes or moves away from (the ground under a walker walking on it).
  struct Sweep : btCollisionWorld::ConvexResultCallback {
    Sweep(const Object* i, btVector3 m) : ignore(i), motion(m) {
      m_collisionFilterGroup = kStillGroup | kMovingGroup;
      m_collisionFilterMask = kStillGroup | kMovingGroup;
    }
    const Object* ignore;
    btVector3 motion;
    btVector3 normal{0, 0, 0};
    btVector3 m_hitPointWorld{0, 0, 0};
    Collider* hit = nullptr;
    // A capsule let straight down meets the level top of a box under its axis at its lowest
    // point, where the axis crosses that top: the ground under a walker, found exactly and
    // without Bullet's measuring. `straightDown` is where the capsule stands then.
    const Vec3* straightDown = nullptr;
    mutable Collider* flat = nullptr;
    mutable Vec3 flatPoint;
    mutable float flatFraction = 1;
    bool meetsLevelTop(const ColliderRec& rec) const {
      if (!straightDown || rec.kind != Kind::Box) return false;
      const Shape s = shapeOf(*rec.c);
      int up = -1;
      for (int i = 0; i < 3; ++i)
        if (std::fabs(s.axis[i].y) == 1) up = i;
      if (up < 0) return false;
      const Vec3 at = *straightDown;
      const Vec3 d = at - s.c;
      for (int i = 0; i < 3; ++i)
        if (i != up && std::fabs(dot(d, s.axis[i])) > s.half[i]) return false;  // the axis passes beside it
      const float top = s.c.y + s.half[up];
      const float drop = -static_cast<float>(motion.y());
      // Standing on it or in it already: Bullet's measure decides.
      if (!(at.y > top)) return false;
      const float fraction = (at.y - top) / drop;
      if (fraction > 1) return true;  // below the reach: nothing to meet here
      if (!flat || fraction < flatFraction) {
        flat = rec.c;
        flatFraction = fraction;
        flatPoint = {at.x, top, at.z};
      }
      return true;
    }
    // Zones and the capsule's own colliders are passed over before Bullet measures anything:
    // the capsule starts inside its walker's own box, and measuring that overlap is the
    // dearest query Bullet has.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ConvexResultCallback::needsCollision(proxy)) return false;
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() != kColliderObject) return true;
      const auto* rec = static_cast<const ColliderRec*>(o->getUserPointer());
      if (rec->c->isZone || below(rec->c->object(), ignore)) return false;
      return !meetsLevelTop(*rec);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderRec* rec = recOf(r.m_hitCollisionObject, part);
      if (!rec || rec->c->isZone || below(rec->c->object(), ignore)) return m_closestHitFraction;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      if (n.dot(motion) >= -1e-4f * motion.length()) return m_closestHitFraction;
      if (r.m_hitFraction < m_closestHitFraction || !hit) {
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        m_hitPointWorld = r.m_hitPointLocal;
        hit = rec->c;
      }
      return m_closestHitFraction;
    }
  };

  // Gathers the objects whose bounds meet a box, from Bullet's own tree of bounds.
  struct Nearby : btDbvt::ICollide {
    explicit Nearby(std::vector<const btCollisionObject*>& o) : out(o) {}
    std::vector<const btCollisionObject*>& out;
    void Process(const btDbvtNode* leaf) override {
      auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
      out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
  };

  static bool below(const Object& o, const Object* root) {
    if (!root) return false;
    for (const Object* p = &o; p; p = p->parent())
      if (p == root) return true;
    return false;
  }

  btCapsuleShape* capsuleShape(const Capsule& c) {
    const float cylinder = std::max(0.0f, c.height - 2 * c.radius);
    if (!capsule_ || capsuleRadius_ != c.radius || capsuleCylinder_ != cylinder) {
      capsule_ = std::make_unique<btCapsuleShape>(c.radius, cylinder);
      capsuleRadius_ = c.radius;
      capsuleCylinder_ = cylinder;
    }
    return capsule_.get();
  }

  static ColliderRec* recOf(const btCollisionObject* o, int part) {
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
      auto* b = static_cast<BodyRec*>(o->getUserPointer());
      if (part < 0 && b->parts.size() == 1) part = 0;
      if (part >= 0 && static_cast<size_t>(part) < b->parts.size()) return b->parts[static_cast<size_t>(part)];
    }
    return nullptr;
  }

  ObjectRec* placeOf(Object& o) {
    if (EngineHooks::watcher(o)) return static_cast<ObjectRec*>(EngineHooks::watcher(o));
    places_.push_back(std::make_unique<ObjectRec>());
    ObjectRec* p = places_.back().get();
    p->o = &o;
    p->movedList = &moved_;
    EngineHooks::watcher(o) = p;
    EngineHooks::watchQueued(o) = false;
    o.position();  // fresh, so the next change is heard
    return p;
  }

  void releasePlace(ObjectRec* p) {
    if (!p->colliders.empty() || p->body) return;
    EngineHooks::watcher(*p->o) = nullptr;
    EngineHooks::watchQueued(*p->o) = false;
    std::erase(moved_, p);
    std::erase(handling_, p);
    std::erase_if(places_, [p](const std::unique_ptr<ObjectRec>& q) { return q.get() == p; });
  }

  BodyRec* ownerOf(const Collider& c) const {
    for (const Object* o = &c.object(); o; o = o->parent())
      if (EngineHooks::watcher(*o))
        if (BodyRec* b = static_cast<ObjectRec*>(EngineHooks::watcher(*o))->body) return b;
    return nullptr;
  }

  Mode modeFor(const ColliderRec& r) const {
    if (!r.owner) return r.moved ? Mode::Kinematic : Mode::Still;
    if (!r.owner->freeUsed) return Mode::Kinematic;
    if (&r.c->object() == &r.owner->b->object() && !r.c->isZone) return Mode::InBody;
    return Mode::Kinematic;
  }

  static bool isFree(const Body& b) { return !b.kinematic; }

  // Bodies came or went, turned kinematic or free, or the tree was rearranged: every
  // collider's body is looked up again and those whose part changed are placed afresh.
  void refreshOwners() {
    ownersStale_ = false;
    treeChanges_ = Object::treeChanges();
    for (auto& b : bodies_) {
      bool free = isFree(*b->b);
      if (free != b->freeUsed) {
        if (free)
          makeFreeBody(*b);
        else
          dropFreeBody(*b);
      }
    }
    for (auto& r : colliders_) {
      BodyRec* owner = ownerOf(*r->c);
      if (owner == r->owner && modeFor(*r) == r->mode) continue;
      unsettle(*r);
      r->owner = owner;
      settle(*r);
    }
  }

  // ---------------------------------------------------------------- shapes and placing

  // A size, centre, radius or zone flag written to a collider that takes part is taken here,
  // once a step: moving its object is not the only way its shape changes. Only the colliders
  // written to are looked at, and in the order of the world's list, so Bullet is handed them
  // the same way whichever was written first; one written back to what its shape was built
  // from is left as it is.
  void refreshChangedShapes() {
    if (reshaped_.empty()) return;
    reshaping_.swap(reshaped_);
    std::sort(reshaping_.begin(), reshaping_.end(), [](auto* x, auto* y) { return x->index < y->index; });
    for (ColliderRec* r : reshaping_) {
      r->reshapeQueued = false;
      if (fieldsAreCurrent(*r)) continue;
      unsettle(*r);
      settle(*r);
    }
    reshaping_.clear();
  }

  static bool fieldsAreCurrent(const ColliderRec& r) {
    if (r.c->isZone != r.zoneUsed) return false;
    switch (r.kind) {
      case Kind::Box: {
        auto& b = static_cast<const BoxCollider&>(*r.c);
        return r.centerUsed == b.center && r.sizeUsed == b.size;
      }
      case Kind::Sphere: {
        auto& s = static_cast<const SphereCollider&>(*r.c);
        return r.centerUsed == s.center && r.radiusUsed == s.radius;
      }
      case Kind::Bounds: return true;  // a kind of its own has no fields of ours
    }
    return true;
  }

  btTransform placementOf(const ColliderRec& r) const {
    btTransform t;
    const Object& o = r.c->object();
    if (r.kind == Kind::Bounds) {
      Vec3 lo, hi;
      r.c->bounds(lo, hi);
      t.setIdentity();
      t.setOrigin(toBt((lo + hi) * 0.5f));
      return t;
    }
    t.setOrigin(toBt(o.toWorld(r.c->center)));
    t.setRotation(toBt(o.rotation()));
    return t;
  }

  static btTransform placementOf(const Object& o) {
    btTransform t;
    t.setOrigin(toBt(o.position()));
    t.setRotation(toBt(o.rotation()));
    return t;
  }

  bool shapeIsCurrent(const ColliderRec& r) const {
    const Object& o = r.c->object();
    switch (r.kind) {
      case Kind::Box: {
        auto& b = static_cast<const BoxCollider&>(*r.c);
        return r.scaleUsed == o.lossyScale() && r.sizeUsed == b.size && r.centerUsed == b.center;
      }
      case Kind::Sphere: {
        auto& s = static_cast<const SphereCollider&>(*r.c);
        return r.scaleUsed == o.lossyScale() && r.radiusUsed == s.radius && r.centerUsed == s.center;
      }
      case Kind::Bounds: return false;
    }
    return false;
  }

  void buildShape(ColliderRec& r) {
    const Object& o = r.c->object();
    r.scaleUsed = o.lossyScale();
    r.centerUsed = r.c->center;
    Vec3 half;
    switch (r.kind) {
      case Kind::Box: {
        auto& b = static_cast<const BoxCollider&>(*r.c);
        r.sizeUsed = b.size;
        half = scale(absv(b.size), absv(r.scaleUsed)) * 0.5f;
        break;
      }
      case Kind::Sphere: {
        auto& s = static_cast<const SphereCollider&>(*r.c);
        r.radiusUsed = s.radius;
        r.shape = std::make_unique<btSphereShape>(std::fabs(s.radius) * maxAbs(r.scaleUsed));
        return;
      }
      case Kind::Bounds: {
        Vec3 lo, hi;
        r.c->bounds(lo, hi);
        half = absv(hi - lo) * 0.5f;
        break;
      }
    }
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet rounds a box's edges by its margin; a thin board keeps a margin it can hold.
    float thinnest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(0.04f, 0.25f * thinnest));
    r.shape = std::move(box);
  }

  // Gives a collider its part in the world according to its body.
  void settle(ColliderRec& r) {
    r.mode = modeFor(r);
    buildShape(r);
    r.zoneUsed = r.c->isZone;
    if (r.mode == Mode::InBody) {
      buildParts(*r.owner);
      return;
    }
    r.motion.setWorldTransform(placementOf(r));
    btRigidBody::btRigidBodyConstructionInfo info(0, &r.motion, r.shape.get());
    r.rb = std::make_unique<btRigidBody>(info);
    r.rb->setUserIndex(kColliderObject);
    r.rb->setUserPointer(&r);
    int flags = r.rb->getCollisionFlags();
    if (r.c->isZone) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (r.mode == Mode::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.rb->setCollisionFlags(flags);
    if (r.mode == Mode::Still)
      world_.addRigidBody(r.rb.get(), kStillGroup, kMovingGroup);
    else
      world_.addRigidBody(r.rb.get(), kMovingGroup, kStillGroup | kMovingGroup);
    // Bullet files an object without mass as asleep; a newcomer is awake for its first step,
    // so its pairs with sleepers are tested once.
    wake(r);
  }

  // A collider that kept still through a whole step sleeps: Bullet then neither takes its
  // bounds again, nor measures its speed (that step left it at zero), nor tests it against
  // other sleepers, whose contacts with it stay as they were. Joining the world or a move
  // wakes it before the next step. (Still scenery sleeps from its first step on; the idle
  // cars, cabins and the walker standing still sleep with it.)
  void wake(ColliderRec& r) {
    r.movedThisStep = true;
    r.movedAt = ++moves_;
    if (r.awake) return;
    r.awake = true;
    r.rb->forceActivationState(ACTIVE_TAG);
    awake_.push_back(&r);
  }

  void sleepWhatKeptStill() {
    for (size_t i = 0; i < awake_.size();) {
      ColliderRec& r = *awake_[i];
      if (r.movedThisStep) {
        r.movedThisStep = false;
        ++i;
        continue;
      }
      r.rb->forceActivationState(ISLAND_SLEEPING);
      r.awake = false;
      awake_[i] = awake_.back();
      awake_.pop_back();
    }
  }

  void unsettle(ColliderRec& r) {
    if (r.awake) std::erase(awake_, &r);
    r.awake = false;
    if (r.rb) {
      world_.removeRigidBody(r.rb.get());
      r.rb.reset();
    }
    Mode was = r.mode;
    r.mode = Mode::Still;
    // The body's shape lets go of this part before the part is gone.
    if (was == Mode::InBody && r.owner && r.owner->freeUsed) buildParts(*r.owner);
    r.shape.reset();
  }

  // The colliders whose objects moved since the last step follow them; still ones become
  // kinematic. Free bodies moved by game code are taken to where they were put.
  // A cast wants the bounds at once; a step takes them itself.
  void followMoves(bool placeBoundsNow) {
    handling_.swap(moved_);
    for (size_t i = 0; i < handling_.size(); ++i) {
      ObjectRec* p = handling_[i];
      EngineHooks::watchQueued(*p->o) = false;
      p->o->position();  // fresh again, so the next change is heard
      if (BodyRec* b = p->body; b && b->freeUsed) takeOver(*b);
      for (ColliderRec* r : p->colliders) follow(*r, placeBoundsNow);
    }
    handling_.clear();
  }

  void follow(ColliderRec& r, bool placeBoundsNow) {
    if (!shapeIsCurrent(r)) {
      unsettle(r);
      settle(r);
    }
    if (r.mode == Mode::InBody) return;
    if (r.mode == Mode::Still) {
      r.moved = true;
      unsettle(r);
      settle(r);
      return;
    }
    // Bullet reads a kinematic object's place from its motion state when it steps; the
    // object itself is placed now too, for casts made before then.
    wake(r);
    btTransform t = placementOf(r);
    r.motion.setWorldTransform(t);
    r.rb->setWorldTransform(t);
    if (placeBoundsNow) world_.updateSingleAabb(r.rb.get());
  }

  // ---------------------------------------------------------------- free bodies

  void makeFreeBody(BodyRec& b) {
    b.freeUsed = true;
    b.compound = std::make_unique<btCompoundShape>(false, 0);
    b.motion.setWorldTransform(placementOf(b.b->object()));
    btRigidBody::btRigidBodyConstructionInfo info(1, &b.motion, b.compound.get());
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(kBodyObject);
    b.rb->setUserPointer(&b);
    b.rb->setActivationState(DISABLE_DEACTIVATION);
    // Spin is kept as it is given; the body does not turn its own axes about.
    b.rb->setFlags(b.rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b.leftAt = b.b->object().position();
    b.leftTurned = b.b->object().rotation();
    b.bulletAt = fromBt(b.motion.m_graphicsWorldTrans.getOrigin());
    b.bulletTurned = fromBt(b.motion.m_graphicsWorldTrans.getRotation());
    b.leftVelocity = {NAN, 0, 0};  // the fields are taken at the first step
    b.leftSpin = {NAN, 0, 0};
    b.massUsed = -1;
    world_.addRigidBody(b.rb.get(), kMovingGroup, 0);
  }

  void dropFreeBody(BodyRec& b) {
    if (!b.freeUsed) return;
    b.freeUsed = false;
    world_.removeRigidBody(b.rb.get());
    b.rb.reset();
    b.compound.reset();
    b.parts.clear();
  }

  void buildParts(BodyRec& b) {
    world_.removeRigidBody(b.rb.get());
    b.parts.clear();
    for (ColliderRec* r : b.place->colliders)
      if (r->owner == &b && r->mode == Mode::InBody && r->shape) b.parts.push_back(r);
    // Joining order, so the compound is built the same way in every run.
    std::sort(b.parts.begin(), b.parts.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
    const Object& o = b.b->object();
    Quat back = o.rotation().inverse();
    for (ColliderRec* r : b.parts) {
      btTransform local;
      local.setIdentity();
      local.setOrigin(toBt(back * (o.toWorld(r->c->center) - o.position())));
      b.compound->addChildShape(local, r->shape.get());
    }
    b.rb->setCollisionShape(b.compound.get());
    b.massUsed = -1;
    world_.addRigidBody(b.rb.get(), kMovingGroup, b.parts.empty() ? 0 : (kStillGroup | kMovingGroup));
  }

  // Game code may have moved the object or written the fields since the last step.
  void takeOver(BodyRec& b) {
    const Object& o = b.b->object();
    if (o.position() == b.leftAt && sameTransformValue(o.rotation(), b.leftTurned)) return;
    btTransform t = placementOf(o);
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.motion.setWorldTransform(t);
    b.leftAt = o.position();
    b.leftTurned = o.rotation();
    b.bulletAt = fromBt(t.getOrigin());
    b.bulletTurned = fromBt(t.getRotation());
    world_.updateSingleAabb(b.rb.get());
  }

  void beforeStep(BodyRec& b, float dt) {
    Body& body = *b.b;
    Vec3 force = EngineHooks::takeForce(body);
    Vec3 acceleration = EngineHooks::takeAcceleration(body);
    if (auto to = EngineHooks::takeMove(body)) body.object().setPosition(*to);
    if (!b.freeUsed) return;
    btRigidBody& rb = *b.rb;
    if (body.mass != b.massUsed || body.useGravity != b.gravityUsed || body.freezeRotation != b.frozenUsed) {
      b.massUsed = body.mass;
      b.gravityUsed = body.useGravity;
      b.frozenUsed = body.freezeRotation;
      // A mass that is not above zero cannot take a force (those are refused) but still falls.
      float mass = body.mass > 0 ? body.mass : 1;
      btVector3 inertia(0, 0, 0);
      if (!b.parts.empty()) b.compound->calculateLocalInertia(mass, inertia);
      rb.setMassProps(mass, inertia);
      rb.updateInertiaTensor();
      rb.setAngularFactor(body.freezeRotation ? 0 : 1);
      if (body.useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(toBt(gravity));
      } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
      }
    }
    if (body.freezeRotation) body.angularVelocity = {};
    if (!(body.velocity == b.leftVelocity)) rb.setLinearVelocity(toBt(body.velocity));
    if (!(body.angularVelocity == b.leftSpin)) rb.setAngularVelocity(toBt(body.angularVelocity * kDegToRad));
    if (!(acceleration == Vec3::zero())) rb.setLinearVelocity(rb.getLinearVelocity() + toBt(acceleration * dt));
    if (!(force == Vec3::zero())) rb.applyCentralForce(toBt(force));
  }

  void afterStep(BodyRec& b) {
    if (!b.freeUsed) return;
    Body& body = *b.b;
    Object& o = body.object();
    const btTransform& t = b.rb->getWorldTransform();
    Vec3 at = fromBt(t.getOrigin());
    Quat turned = fromBt(t.getRotation());
    // A body at rest is left alone, so a parented body does not creep by rounding.
    if (!(at == b.bulletAt)) o.setPosition(at);
    if (!sameTransformValue(turned, b.bulletTurned)) o.setRotation(turned);
    b.bulletAt = at;
    b.bulletTurned = turned;
    b.leftAt = o.position();
    b.leftTurned = o.rotation();
    body.velocity = fromBt(b.rb->getLinearVelocity());
    body.angularVelocity = body.freezeRotation ? Vec3{} : fromBt(b.rb->getAngularVelocity()) * kRadToDeg;
    b.leftVelocity = body.velocity;
    b.leftSpin = body.angularVelocity;
  }

  // ---------------------------------------------------------------- zone contacts

  bool qualifies(const ColliderRec& p, const ColliderRec& q) const {
    if (!p.c->isZone && !q.c->isZone) return false;
    if (!p.owner && !q.owner) return false;
    if (p.owner == q.owner) return false;
    return !(p.c->doomed() || p.c->object().doomed() || q.c->doomed() || q.c->object().doomed());
  }

  void findContacts() {
    touching_.clear();
    events_.clear();
    const int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > 0) continue;
        ColliderRec* a = recOf(m->getBody0(), pt.m_index0);
        ColliderRec* b = recOf(m->getBody1(), pt.m_index1);
        if (!a || !b || !qualifies(*a, *b)) continue;
        if (b->serial < a->serial) std::swap(a, b);
        touching_.push_back({a, b});
      }
    }
    std::sort(touching_.begin(), touching_.end());
    touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
    // Both lists are in joining order: one walk finds what began and what ended.
    size_t i = 0, j = 0;
    leaving_.clear();
    while (i < touching_.size() || j < contacts_.size()) {
      if (j == contacts_.size() || (i < touching_.size() && touching_[i] < contacts_[j])) {
        events_.push_back({Handle<Collider>(touching_[i].a->c), Handle<Collider>(touching_[i].b->c), true});
        ++i;
      } else if (i == touching_.size() || contacts_[j] < touching_[i]) {
        // A pair that is no longer tested (a side on its way out, or no body left) ends quietly.
        if (qualifies(*contacts_[j].a, *contacts_[j].b)) leaving_.push_back(contacts_[j]);
        ++j;
      } else {
        ++i;
        ++j;
      }
    }
    for (const Pair& k : leaving_) events_.push_back({Handle<Collider>(k.a->c), Handle<Collider>(k.b->c), false});
    contacts_.swap(touching_);
  }

  // The object of each collider hears of the other's object; so does the object that carries
  // the body, when the collider sits below it.
  void tell(Collider& self, Object& other, bool entered) {
    Object& own = self.object();
    auto* r = static_cast<ColliderRec*>(EngineHooks::worldRecord(self));
    Body* b = r && r->owner ? r->owner->b : nullptr;
    EngineHooks::deliverZone(own, other, entered);
    if (b && &b->object() != &own) EngineHooks::deliverZone(b->object(), other, entered);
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

  ReadPairsOnly readPairsOnly_;  // before the broadphase: it outlives the pairs it judged
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  MovingOnlyWorld world_;
  Vec3 gravityUsed_;
  std::vector<std::unique_ptr<ColliderRec>> colliders_;
  std::vector<ColliderRec*> reshaped_;   // written to since the last step
  std::vector<ColliderRec*> reshaping_;  // being taken at this step
  std::vector<std::unique_ptr<BodyRec>> bodies_;
  std::vector<std::unique_ptr<ObjectRec>> places_;
  std::vector<ObjectRec*> moved_;
  std::vector<ObjectRec*> handling_;
  std::vector<ColliderRec*> awake_;  // the colliders Bullet looks at in a step
  std::vector<Pair> contacts_;  // touching after the last step, in joining order
  std::vector<Pair> touching_;
  std::vector<Pair> leaving_;
  std::vector<Event> events_;
  uint64_t serials_ = 0;
  uint64_t moves_ = 0;  // counts every collider's move, joining or leaving, for stillSince
  uint64_t lastLeaving_ = 0;
  uint64_t treeChanges_ = 0;
  bool ownersStale_ = false;
  // The standing capsule's shape, made again only when its size changes, and the lists its
  // overlap test fills, kept so that a frame asks for no memory.
  std::unique_ptr<btCapsuleShape> capsule_;
  float capsuleRadius_ = 0, capsuleCylinder_ = 0;
  std::vector<const btCollisionObject*> nearby_;
  btAlignedObjectArray<const btDbvtNode*> treeStack_;
};

bool ReadPairsOnly::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
  if (a->getUserIndex() != kColliderObject || b->getUserIndex() != kColliderObject) return true;
  const auto& p = *static_cast<const ColliderRec*>(a->getUserPointer());
  const auto& q = *static_cast<const ColliderRec*>(b->getUserPointer());
  return (p.c->isZone || q.c->isZone) && (p.owner || q.owner) && p.owner != q.owner;
}

PhysicsWorld& world(Engine& e) { return e.service<PhysicsWorld>(); }

}  // namespace

// ---------------------------------------------------------------- colliders

void Collider::whenEnabled() { world(engine()).add(*this); }
void Collider::whenDisabled() { world(engine()).remove(*this); }
void Collider::tellWorldOfShape() { static_cast<ColliderRec*>(worldSlot_.record)->shapeWritten(); }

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

Vec3 Body::takeForce() { return std::exchange(pendingForce_, Vec3{}); }
Vec3 Body::takeAcceleration() { return std::exchange(pendingAcceleration_, Vec3{}); }
std::optional<Vec3> Body::takeMove() { return std::exchange(pendingMove_, std::nullopt); }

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

std::optional<CapsuleHit> sweepCapsule(const Capsule& c, Vec3 from, Vec3 to) {
  if (!isFinite(from) || !isFinite(to) || !(c.radius > 0) || !(c.height > 0)) return std::nullopt;
  return world(Engine::current()).sweep(c, from, to);
}

Vec3 pushOutOfSolids(const Capsule& c, Vec3 base) {
  if (!isFinite(base) || !(c.radius > 0) || !(c.height > 0)) return {};
  return world(Engine::current()).pushOut(c, base);
}

uint64_t physicsMoves() { return world(Engine::current()).moves(); }

bool stillSince(const Capsule& c, Vec3 base, float margin, uint64_t since) {
  if (!isFinite(base) || !(c.radius > 0) || !(c.height > 0)) return false;
  return world(Engine::current()).stillSince(c, base, margin, since);
}

std::optional<BoxHit> sweepBox(const Box& b, Vec3 motion) {
  if (!isFinite(b.center) || !isFinite(b.half) || !isFinite(motion) || motion.length() == 0) return std::nullopt;
  return world(Engine::current()).sweep(b, motion);
}

std::optional<BoxHit> boxInside(const Box& b) {
  if (!isFinite(b.center) || !isFinite(b.half)) return std::nullopt;
  return world(Engine::current()).sweep(b, Vec3::zero());
}

std::optional<RayHit> raycastPast(const Object& ignore, Vec3 origin, Vec3 direction, float maxDistance) {
  Vec3 d = direction.normalized();
  if (d.length() == 0 || !isFinite(origin) || std::isnan(maxDistance) || maxDistance < 0) return std::nullopt;
  return world(Engine::current()).cast(origin, d, maxDistance, false, &ignore);
}

std::optional<RayHit> sightPast(const Object& ignore, Vec3 origin, Vec3 direction, float maxDistance) {
  Vec3 d = direction.normalized();
  if (d.length() == 0 || !isFinite(origin) || std::isnan(maxDistance) || maxDistance < 0) return std::nullopt;
  return world(Engine::current()).cast(origin, d, maxDistance, false, &ignore, true);
}

Vec3& gravity() { return world(Engine::current()).gravity; }

void stepBulletWorldOnly(float dt) { world(Engine::current()).stepBulletOnly(dt); }

}  // namespace eng
