#include "characters/Rotator.h"

#include "engine/inspect.h"
#include "engine/time.h"

void Rotator::everyFrame() {
  time += eng::deltaTime();
  const float a = curve.evaluate(time);
  const float yaw = object().eulerAngleY();
  // Any pitch and roll are dropped: the object stands upright from the first frame on.
  object().setEulerAngles({0, yaw + a * speed, 0});
}

void Rotator::inspect(eng::Inspector& in) const {
  in.field("speed", speed);
  in.field("time", time);
}
