#pragma once
// Vehicles: the controller a player may drive, the follow camera, and the waypoint follower
// that steers computer-driven cars towards a target.
#include "engine/audio.h"
#include "engine/behaviour.h"

namespace eng {

class VehicleController : public Behaviour {
 public:
  // Whether the player (or, for computer cars, their driver) controls it.
  bool canControl = false;
  float speed = 6;       // metres per second at full throttle
  float turnSpeed = 90;  // degrees per second at full steering
  // Its motor's sound, which runs while the vehicle is controlled.
  Handle<SoundSource> engineSound;
  // Where it may go, when set: a box of `areaSize` about `area`'s origin, in its axes; the
  // vehicle is kept on it as a barrier would (a bumper car on its arena's floor).
  Handle<Object> area;
  Vec3 areaSize;
  // Throttle and steering from the on-screen pedals ("Vertical", "Horizontal"), while controlled.
  void everyFrame() override;
  void inspect(Inspector& in) const override;
};

enum class CameraMode { SmoothFollow, MouseOrbit };

class VehicleCamera : public Behaviour {
 public:
  Handle<Object> target;
  CameraMode mode = CameraMode::MouseOrbit;
  float distance = 6, height = 2.5f;
  void afterFrame() override;
};

class WaypointFollower : public Behaviour {
 public:
  Handle<Object> target;
};

}  // namespace eng
