#pragma once
// Physics: colliders (boxes and spheres, solid or zone), bodies integrated in the physics
// step, zone contacts delivered to the behaviours of both objects, and ray and line casts.
// A pair of colliders is tested for contact only when at least one of them belongs to an
// object with a body (on itself or an ancestor): still scenery never touches still scenery.
// A contact needs a zone on one side; solids stop nothing, they are there for the casts.
// Contacts are delivered to the objects of both colliders (and to the object of the body, when
// a collider sits below it), each hearing of the other collider's object. A collider that is
// disabled, deactivated or destroyed while in contact ends it without a leave: a thing that is
// switched off reports nothing more, and when it comes back it enters afresh.
#include <optional>
#include <vector>

#include "engine/behaviour.h"

namespace eng {

class Collider : public Behaviour {
 public:
  bool isZone = false;  // a trigger volume: reports contacts, stops nothing
  Vec3 center;          // in the object's local space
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
};

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::one();  // local size, scaled by the object's world scale
  void bounds(Vec3& lo, Vec3& hi) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // scaled by the largest component of the world scale
  void bounds(Vec3& lo, Vec3& hi) const override;
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Body : public Behaviour {
 public:
  float mass = 1;
  bool useGravity = true;
  bool kinematic = false;         // moved by movePosition or its transform only: forces,
                                  // gravity and velocity do not move it
  bool freezeRotation = false;
  Vec3 velocity;
  Vec3 angularVelocity;           // degrees per second about world axes

  // Force in the default mode is mass-scaled and acts over the step it is added in.
  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  // Moves the body to `p` in the next physics step.
  void movePosition(Vec3 p);
  void whenEnabled() override;
  void whenDisabled() override;

  // Used by the physics service.
  void integrate(float dt, Vec3 gravity);

 private:
  Vec3 pendingForce_;         // mass-scaled, continuous
  Vec3 pendingAcceleration_;  // mass-independent, continuous
  std::optional<Vec3> pendingMove_;
};

struct RayHit {
  Collider* collider = nullptr;
  Vec3 point;
  float distance = 0;
};

// Physics queries of the current engine, nearest hit first. Zones are not hit by casts unless
// asked for, and a ray does not hit a collider it starts inside (a body's probes ignore its own
// collider).
std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitZones = false);
std::optional<RayHit> linecast(Vec3 from, Vec3 to, bool hitZones = false);
Vec3& gravity();  // (0, -9.81, 0) by default

}  // namespace eng
