#include "characters/MyCameraRotator.h"

#include "characters/input_names.h"
#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/physics.h"

float MyCameraRotator::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return eng::clampf(angle, min, max);
}

// The start angles are read in -180 ... 180, not as the 0 ... 360 that Euler angles come in:
// a camera pitched 10 degrees down reads -10, which the limits keep, where 350 would be
// clamped to the highest pitch and snap the view upwards.
void MyCameraRotator::whenStarted() {
  const eng::Vec3 e = object().eulerAngles();
  auto signedAngle = [](float a) { return a >= 180 ? a - 360 : a; };
  x = signedAngle(e.y);
  y = signedAngle(e.x);
  if (auto* body = object().get<eng::Body>()) body->freezeRotation = true;
}

void MyCameraRotator::afterFrame() {
  const eng::Object* t = target.get();
  if (!t) return;
  const eng::Input& in = eng::input();
  x += in.virtualAxis(input_names::kMouseX) * xSpeed * distance * 0.02f;
  y -= in.virtualAxis(input_names::kMouseY) * ySpeed * 0.02f;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  x = ClampAngle(x, xMinLimit, xMaxLimit);
  const eng::Quat rotation = eng::Quat::euler(y, x, 0);
  distance = eng::clampf(distance - 5 * in.axis(input_names::kScrollWheel), distanceMin, distanceMax);
  // The shortening is kept, and may leave the distance below its minimum until the next
  // frame clamps it again.
  const eng::Vec3 from = t->position();
  if (auto hit = eng::linecast(from, object().position())) distance -= eng::distance(from, hit->point);
  const eng::Vec3 position = rotation * eng::Vec3{0, 0, -distance} + from;
  object().setRotation(rotation);
  object().setPosition(position);
}

void MyCameraRotator::inspect(eng::Inspector& in) const {
  in.field("target", target);
  in.field("distance", distance);
  in.field("x", x);
  in.field("y", y);
  in.field("xMinLimit", xMinLimit);
  in.field("xMaxLimit", xMaxLimit);
  in.field("yMinLimit", yMinLimit);
  in.field("yMaxLimit", yMaxLimit);
  in.field("distanceMin", distanceMin);
  in.field("distanceMax", distanceMax);
}
