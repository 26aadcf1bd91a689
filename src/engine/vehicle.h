#pragma once
// Vehicles: the controller a player may drive, the follow camera, and the waypoint follower
// that steers computer-driven cars towards a target.
//
// A vehicle keeps a velocity on the ground: the throttle speeds it up or slows it along its
// nose, sideways sliding dies away by its grip, and its body (a box) goes where the velocity
// takes it until it meets a solid. A wall, a fence or a ride's frame stops it there and it
// slides along; what it hits head-on throws part of the speed back (its `bounce`); a corner it
// turns into a solid pushes it off as far (or, with no room for that, it does not turn). Another
// vehicle it drives into takes a share of the blow: the two trade speed along the face they
// met on, as two cars of one weight do. All of it runs in the per-frame step on the fixed
// frame clock, in the same order every run.
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/physics.h"

namespace eng {

class WaypointFollower;

class VehicleController : public Behaviour {
 public:
  // Whether the player (or, for computer cars, their driver) controls it.
  bool canControl = false;
  float speed = 6;          // metres per second at full throttle
  float turnSpeed = 90;     // degrees per second at full steering
  float acceleration = 24;  // metres per second, per second, gained or lost along the nose
  float grip = 30;          // metres per second, per second, of sideways sliding taken away
  float bounce = 0.2f;      // the share of the speed into a solid that comes back off it
  // Its motor's sound, which runs while the vehicle is controlled.
  Handle<SoundSource> engineSound;
  // Where it may go, when set: a box of `areaSize` about `area`'s origin, in its axes; the
  // vehicle is kept on it as a barrier would (a bumper car on its arena's floor).
  Handle<Object> area;
  Vec3 areaSize;
  // Who drives it while it is controlled: the player's pedals ("Vertical", "Horizontal"), or,
  // when set, this computer driver.
  Handle<WaypointFollower> driver;
  // The box that meets solids, on the vehicle or below it; when unset, the first solid box
  // collider there.
  Handle<BoxCollider> shell;

  // What it did in its last step: the throttle and steering it drove with (-1 to 1), its
  // velocity, what it last ran into and how long ago (scaled seconds), and whether that was
  // ahead of its nose.
  float throttle() const { return throttle_; }
  float steer() const { return steer_; }
  Vec3 velocity() const { return velocity_; }
  const Object* lastHit() const { return lastHit_.get(); }
  float sinceHit() const { return sinceHit_; }
  bool hitAhead() const { return hitAhead_; }
  // A blow from outside: the change of its velocity (another vehicle driving into it).
  void knock(Vec3 change);

  void everyFrame() override;
  // A vehicle put away (switched off, its object hidden) comes back standing.
  void whenDisabled() override;
  void inspect(Inspector& in) const override;

 private:
  const BoxCollider* body();
  bool bodyBox(Box& box);
  void turn(float degrees);
  void travel(float dt);
  void meet(const Collider& what, Vec3 normal);
  void keepOnArea(Vec3& at);

  float throttle_ = 0, steer_ = 0;
  Vec3 velocity_;
  Handle<Object> lastHit_;
  float sinceHit_ = 1e9f;
  bool hitAhead_ = false;
};

enum class CameraMode { SmoothFollow, MouseOrbit };

// The camera behind a vehicle: `distance` back along its nose and `height` up, looking at it.
// Smooth follow eases it after the vehicle; a target it has not followed since it was switched
// on is met at its chase place at once, so a ride's first picture shows the vehicle. A solid
// between the vehicle and that place pulls the camera in front of the solid, as the walking
// view is pulled in.
class VehicleCamera : public Behaviour {
 public:
  Handle<Object> target;
  CameraMode mode = CameraMode::MouseOrbit;
  float distance = 6, height = 2.5f;
  float eyeHeight = 1;      // above the target: where the cast to the camera starts
  float pullInGap = 0.2f;   // how far in front of a solid the camera stops
  void whenEnabled() override;
  void afterFrame() override;
  void inspect(Inspector& in) const override;

 private:
  Handle<Object> followed_;
};

// The computer driver of the cars that name it as theirs: each turns its nose towards the
// target and drives at it (slowly while the target is behind it), and after running into
// something ahead it backs away for a moment before it comes again. With no target, or one
// switched off, the cars stand.
class WaypointFollower : public Behaviour {
 public:
  Handle<Object> target;
  float fullSteerAngle = 25;  // degrees off the target's bearing at which the wheel is fully over
  float backOff = 0.6f;       // scaled seconds of reversing after running into something
  struct Decision {
    float throttle = 0, steer = 0;
  };
  Decision decide(const VehicleController& car) const;
  void inspect(Inspector& in) const override;
};

}  // namespace eng
