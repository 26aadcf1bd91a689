/*
 * Turns pointer movement into two limited angles on each physics step, easing the first and adding
 * straight to the second.
 */
#include "characters/MouseLook.h"

#include "characters/input_names.h"
#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/time.h"

void MouseLook::physicsStep() {
  if (!freeCam) {
    rotationX = 0;
    rotationY = 0;
    return;
  }
  float yaw = object().localRotation->eulerAngleY();
  // Brings yaw into -180 to 180 to suit the limits: 350 becomes -10, where the raw value would be
  // clamped to maximumX.
  if (yaw >= 180) yaw -= 360;
  const eng::Input& in = eng::input();
  rotationX =
      eng::lerpf(rotationX, yaw + in.axis(input_names::kMouseX) * sensitivityX, eng::clamp01(eng::deltaTime() * 5));
  rotationX = eng::clampf(rotationX, minimumX, maximumX);
  rotationY = eng::clampf(rotationY + in.axis(input_names::kMouseY) * sensitivityY, minimumY, maximumY);
}

void MouseLook::inspect(eng::Inspector& in) const {
  in.field("freeCam", freeCam);
  in.field("rotationX", rotationX);
  in.field("rotationY", rotationY);
  in.field("sensitivityX", sensitivityX);
  in.field("sensitivityY", sensitivityY);
}
