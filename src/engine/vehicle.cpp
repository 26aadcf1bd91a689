#include "engine/vehicle.h"

#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/time.h"

namespace eng {

void VehicleController::everyFrame() {
  if (SoundSource* motor = engineSound.get(); motor && motor->playing() != canControl) {
    if (canControl)
      motor->play();
    else
      motor->stop();
  }
  if (!canControl) return;
  float dt = deltaTime();
  float steer = input().virtualAxis("Horizontal"), throttle = input().virtualAxis("Vertical");
  if (steer != 0) object().rotateLocal({0, steer * turnSpeed * dt, 0});
  if (throttle == 0) return;
  Vec3 to = object().position() + object().forward() * (throttle * speed * dt);
  if (const Object* a = area.get()) {
    Vec3 local = a->toLocal(to);
    local.x = clampf(local.x, -areaSize.x / 2, areaSize.x / 2);
    local.z = clampf(local.z, -areaSize.z / 2, areaSize.z / 2);
    to = a->toWorld(local);
  }
  object().setPosition(to);
}

void VehicleCamera::afterFrame() {
  Object* t = target.get();
  if (!t) return;
  Vec3 behind = t->position() - t->forward() * distance + Vec3{0, height, 0};
  if (mode == CameraMode::SmoothFollow)
    object().setPosition(lerp(object().position(), behind, clamp01(5 * deltaTime())));
  else
    object().setPosition(behind);
  object().lookAt(t->position());
}

void VehicleController::inspect(Inspector& in) const {
  in.field("canControl", canControl);
  in.field("speed", speed);
  in.field("turnSpeed", turnSpeed);
}

}  // namespace eng
