#include "characters/SmoothFollow.h"

#include "engine/inspect.h"
#include "engine/render.h"
#include "engine/time.h"

void SmoothFollow::whenEnabled() { followed_ = {}; }

// A camera that starts following something is switched on for the moment: its camera (on the
// same object) becomes the view, over the tube's own view that was switched on before it.
void SmoothFollow::afterFrame() {
  eng::Object* t = target.get();
  if (!t) return;
  if (followed_.get() != t) {
    followed_ = t;
    if (auto* camera = object().get<eng::Camera>()) camera->takeView();
  }
  eng::Object& cam = object();
  const float dt = eng::deltaTime();
  const eng::Vec3 targetPos = t->position();

  const float wantedYaw = t->eulerAngleY();
  const float wantedHeight = targetPos.y + height;
  const float yaw = eng::lerpAngle(cam.eulerAngleY(), wantedYaw, eng::clamp01(rotationDamping * dt));
  const float camHeight = eng::lerpf(cam.position().y, wantedHeight, eng::clamp01(heightDamping * dt));

  const eng::Vec3 direction = eng::Quat::euler(heightRatio, yaw, 0) * eng::Vec3::forward();
  eng::Vec3 pos = targetPos - direction * distance;
  pos.y = camHeight;
  cam.setPosition(pos);
  cam.lookAt(targetPos);
}

void SmoothFollow::inspect(eng::Inspector& in) const {
  in.field("target", target);
  in.field("distance", distance);
  in.field("height", height);
  in.field("heightDamping", heightDamping);
  in.field("rotationDamping", rotationDamping);
  in.field("heightRatio", heightRatio);
}
