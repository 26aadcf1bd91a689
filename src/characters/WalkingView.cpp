#include "characters/WalkingView.h"

#include <algorithm>
#include <cmath>

#include "characters/input_names.h"
#include "engine/character.h"
#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/physics.h"
#include "engine/time.h"

// From above and behind, 3 m up and 6 m back, looking 18 degrees down at the character.
WalkingView::WalkingView() {
  distance = 6.7f;
  distanceMin = 1.5f;
  distanceMax = 12;
  yMinLimit = -20;
  yMaxLimit = 80;
  xMinLimit = -180;
  xMaxLimit = 180;
}

void WalkingView::whenStarted() {
  MyCameraRotator::whenStarted();
  // The yaw is the orbit's turn from behind the character, and starts there.
  x = 0;
  wanted_ = distance;
}

// The point orbited: the walking character's "CameraTarget", found through the rig above.
eng::Object* WalkingView::orbited() {
  eng::Object* rig = object().parent();
  eng::CameraRig* follow = rig ? rig->get<eng::CameraRig>() : nullptr;
  eng::Object* walker = follow ? follow->target.get() : nullptr;
  if (!walker) return nullptr;
  target = walker;
  return walker;
}

void WalkingView::afterFrame() {
  eng::Object* walker = orbited();
  if (!walker) return;
  const eng::Input& in = eng::input();
  const float dt = eng::deltaTime();
  const float dx = in.virtualAxis(input_names::kMouseX), dy = in.virtualAxis(input_names::kMouseY);
  x += dx * xSpeed * distance * 0.02f;
  y -= dy * ySpeed * 0.02f;
  sinceDrag_ = dx != 0 || dy != 0 ? 0 : sinceDrag_ + dt;
  if (sinceDrag_ >= returnDelay && x != 0) {
    const float back = returnSpeed * dt;
    x = std::fabs(x) <= back ? 0 : x - std::copysign(back, x);
  }
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  x = ClampAngle(x, xMinLimit, xMaxLimit);
  wanted_ = eng::clampf(wanted_ - 5 * in.axis(input_names::kScrollWheel), distanceMin, distanceMax);

  const eng::Object* aim = walker->find("CameraTarget");
  const eng::Vec3 from = aim ? aim->position() : walker->position() + eng::Vec3{0, height, 0};
  const eng::Object* rig = object().parent();
  const float heading = rig ? rig->eulerAngleY() : walker->eulerAngleY();
  const eng::Quat rotation = eng::Quat::euler(y, heading + x, 0);
  const eng::Vec3 back = rotation * eng::Vec3{0, 0, -1};
  // In front of the nearest solid between the character and where the camera wants to be, at
  // once; back out towards the wanted distance gently once the way is clear.
  float reach = wanted_;
  if (auto hit = eng::sightPast(*walker, from, back, wanted_)) reach = std::max(0.0f, hit->distance - pullInGap);
  distance = reach < distance ? reach : std::min(reach, distance + easeOutSpeed * dt);
  object().setRotation(rotation);
  object().setPosition(from + back * distance);
}

void WalkingView::inspect(eng::Inspector& in) const {
  MyCameraRotator::inspect(in);
  in.field("wanted", wanted_);
}
