#pragma once
// Physics: colliders (boxes and spheres, solid or zone), bodies moved in the physics step, zone
// contacts delivered to the behaviours of both objects, and ray and line casts. The world
// underneath is Bullet; nothing of it shows here.
//
// Colliders. A collider with no body on its object or an ancestor is still scenery: it is
// placed once and looked at again only when its object (or an ancestor) is moved, and from
// the first such move on it is kinematic, so a ride's seat or a lift's floor carries what
// stands on it. Colliders below a kinematic body, or below a free body but not on its own
// object, are kinematic too and follow their objects. The solid colliders on a free body's
// own object are that body's shape: it falls, is stopped by solids and pushes other free
// bodies. A collider's size, centre and radius are read when it joins the world and when its
// object moves; one written while it takes part is taken at the next physics step.
//
// Zone contacts. A pair of colliders reports contact only when one of them is a zone and at
// least one belongs to a body (on itself or an ancestor), not both the same: still scenery
// never touches still scenery. Contacts are found after each step and delivered in the same
// physics phase: first every enter, then every leave, each in the order the pair's colliders
// joined the world (the pair whose earlier collider joined first comes first, then by the
// other); within a pair the zone's side hears first. The objects of both colliders hear of
// the other collider's object, and so does the object that carries the body, when a collider
// sits below it. A collider that is disabled, deactivated or destroyed while in contact ends
// it without a leave: a thing that is switched off reports nothing more, and when it comes
// back it enters afresh.
#include <optional>
#include <vector>

#include "engine/behaviour.h"

namespace eng {

class Collider;

// One field of a collider's shape. It reads like the value it holds; a write that changes it
// tells the physics world, which builds the shape anew at its next step and looks at no
// collider nobody wrote to. Parts of the value are read through `->` (c.center->x) and
// written as a whole. A copy of a collider binds its fields to itself.
template <class T>
class ShapeField : public WrappedValue<T> {
 public:
  ShapeField(Collider& owner, const T& v) : WrappedValue<T>(v), owner_(&owner) {}
  ShapeField(const ShapeField&) = delete;
  ShapeField& operator=(const ShapeField& o) { return *this = o.v_; }
  ShapeField& operator=(const T& v);
  ShapeField& operator+=(const T& d) { return *this = this->v_ + d; }
  ShapeField& operator-=(const T& d) { return *this = this->v_ - d; }

 private:
  Collider* owner_;
};

class Collider : public Behaviour {
 public:
  // A trigger volume: reports contacts, stops nothing, skipped by casts. Which pairs are
  // tested at all hangs on it, so it is a shape field too.
  ShapeField<bool> isZone{*this, false};
  // Stops walkers and bodies but not a line of sight (sightPast): the unseen height of a
  // barrier above its drawn rail, which a camera looks over as the player does. Casts read it
  // as they go, so a write needs nobody told.
  bool seeThrough = false;
  ShapeField<Vec3> center{*this, Vec3::zero()};  // in the object's local space
  Collider() = default;
  Collider(const Collider& o)
      : Behaviour(o), isZone{*this, o.isZone}, seeThrough(o.seeThrough), center{*this, o.center} {}
  // Join and leave the physics world (a subclass that overrides them calls them).
  void whenEnabled() override;
  void whenDisabled() override;
  // World-space tests, on the shape the physics world sees (a kind of collider of its own is
  // taken by its bounds).
  bool containsPoint(Vec3 world) const;
  bool overlaps(const Collider& other) const;
  // Distance along the ray to where it enters this collider, if it does within maxDistance.
  std::optional<float> raycast(Vec3 origin, Vec3 dir, float maxDistance) const;
  // World-space bounds (for the overlap tests).
  virtual void bounds(Vec3& lo, Vec3& hi) const = 0;

  // The physics world's record of a collider or body while it takes part (a copy starts
  // without).
  struct WorldSlot {
    void* record = nullptr;
    WorldSlot() = default;
    WorldSlot(const WorldSlot&) {}
    WorldSlot& operator=(const WorldSlot&) { return *this; }
  };

 private:
  friend struct EngineHooks;
  template <class T>
  friend class ShapeField;
  // A shape field of a collider that takes part changed: its record goes on the world's list.
  void shapeChanged() {
    if (worldSlot_.record) tellWorldOfShape();
  }
  void tellWorldOfShape();
  WorldSlot worldSlot_;
};

template <class T>
ShapeField<T>& ShapeField<T>::operator=(const T& v) {
  // The value is always stored (a -0 stays a -0), but only a real change is news.
  bool same = this->v_ == v;
  this->v_ = v;
  if (!same) owner_->shapeChanged();
  return *this;
}

class BoxCollider : public Collider {
 public:
  ShapeField<Vec3> size{*this, Vec3::one()};  // local size, scaled by the object's world scale
  BoxCollider() = default;
  BoxCollider(const BoxCollider& o) : Collider(o), size{*this, o.size} {}
  void bounds(Vec3& lo, Vec3& hi) const override;
};

class SphereCollider : public Collider {
 public:
  ShapeField<float> radius{*this, 0.5f};  // scaled by the largest component of the world scale
  SphereCollider() = default;
  SphereCollider(const SphereCollider& o) : Collider(o), radius{*this, o.radius} {}
  void bounds(Vec3& lo, Vec3& hi) const override;
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Body : public Behaviour {
 public:
  float mass = 1;
  bool useGravity = true;
  bool kinematic = false;  // moved by movePosition or its transform only: forces,
                           // gravity and velocity do not move it
  bool freezeRotation = false;
  Vec3 velocity;         // read back after every step; a value written is used from
                         // the next step on
  Vec3 angularVelocity;  // degrees per second about world axes

  // Force in the default mode is mass-scaled and acts over the step it is added in.
  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  // Moves the body to `p` in the next physics step.
  void movePosition(Vec3 p);
  void whenEnabled() override;
  void whenDisabled() override;

 private:
  friend struct EngineHooks;
  // What the physics world takes for the coming step.
  Vec3 takeForce();         // mass-scaled, continuous
  Vec3 takeAcceleration();  // mass-independent, continuous
  std::optional<Vec3> takeMove();
  Collider::WorldSlot worldSlot_;
  Vec3 pendingForce_;
  Vec3 pendingAcceleration_;
  std::optional<Vec3> pendingMove_;
};

struct RayHit {
  Collider* collider = nullptr;
  Vec3 point;
  float distance = 0;
};

// Physics queries of the current engine, nearest hit first. Zones are not hit by casts unless
// asked for, and a ray does not hit a collider it starts inside (a body's probes ignore its own
// collider). Distances are exact to the shapes, not to Bullet's margins.
std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitZones = false);
std::optional<RayHit> linecast(Vec3 from, Vec3 to, bool hitZones = false);
Vec3& gravity();  // (0, -9.81, 0) by default

// An upright capsule standing on a point (its lowest), the walking character's body in the
// world: `height` overall, `radius` about its vertical axis. The colliders of `ignore` and of
// everything below it are not there for it, nor are zones.
struct Capsule {
  float radius = 0.25f;
  float height = 1;
  const Object* ignore = nullptr;
};
struct CapsuleHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;         // of the contact, pointing back at the capsule
  Vec3 surfaceNormal;  // of the collider's face there; the most upward one on an edge
  float fraction;      // of the way from `from` to `to` that is free
};
// The first solid the capsule meets on its way from standing on `from` to standing on `to`.
// A surface it only grazes or moves away from does not stop it.
std::optional<CapsuleHit> sweepCapsule(const Capsule& c, Vec3 from, Vec3 to);
// How far to move a capsule standing on `base` so it overlaps no solid (zero when it overlaps
// none); never downwards out of a solid it stands inside.
Vec3 pushOutOfSolids(const Capsule& c, Vec3 base);
// The physics world's count of colliders moved, joined, reshaped or gone so far.
uint64_t physicsMoves();
// Whether no solid whose bounds come within `margin` of the capsule standing on `base` has
// moved, joined the world or been reshaped since the count was `since`, and no collider at all
// has left it (zones and the colliders of `ignore` aside; a free body near it always may have
// moved): a capsule that rested there then would rest there still.
bool stillSince(const Capsule& c, Vec3 base, float margin, uint64_t since);
// An oriented box on its way along a straight line (a vehicle's body as it drives). The
// colliders of `ignore` and of everything below it are not there for it, nor are zones.
struct Box {
  Vec3 center;  // in the world
  Quat rotation;
  Vec3 half;  // half its size along its own axes
  const Object* ignore = nullptr;
};
struct BoxHit {
  Collider* collider = nullptr;
  Vec3 normal;     // of the face met, pointing back at the box
  float fraction;  // of the way that is free: 0 when it already touches
  float depth;     // how far it starts inside the solid, along `normal` (0 when it starts clear)
};
// The first solid the box meets on its way along `motion`, measured on the exact shapes (a
// sphere as the cube round it, turned with the box). A solid it only grazes, or starts inside
// and moves out of, does not stop it.
std::optional<BoxHit> sweepBox(const Box& b, Vec3 motion);
// The solid the box stands deepest inside (deeper than touching), and the shortest way out of
// it: along `normal`, by `depth`.
std::optional<BoxHit> boxInside(const Box& b);
// A ray cast that passes over the colliders of `ignore` and below it.
std::optional<RayHit> raycastPast(const Object& ignore, Vec3 origin, Vec3 direction, float maxDistance);
// The same for a line of sight (a camera's way back to what it follows): it also passes
// through the colliders that are see-through.
std::optional<RayHit> sightPast(const Object& ignore, Vec3 origin, Vec3 direction, float maxDistance);

}  // namespace eng
