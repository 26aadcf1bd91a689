#include "engine/character.h"

#include "engine/engine.h"

#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/time.h"

namespace eng {

void CharacterController::enterWater() {
  if (!swimming_) log::platformInfo(object().name + " swims");
  swimming_ = true;
  ++waterEntries;
}

void CharacterController::leaveWater() {
  if (swimming_) log::platformInfo(object().name + " walks");
  swimming_ = false;
  ++waterExits;
}

void CharacterController::everyFrame() {
  auto* in = static_cast<CharacterInput*>(input_.get());
  if (!in || &in->object() != &object()) {
    in = object().get<CharacterInput>();
    input_ = in;
  }
  if (!in || !in->enabled()) return;
  float dt = deltaTime();
  float turn = in->turn(), fwd = in->forward();
  if (turn != 0) object().rotateLocal({0, turn * turnSpeed * dt, 0});
  if (fwd != 0) object().setPosition(object().position() + object().forward() * (fwd * walkSpeed * dt));
}

float CharacterInput::turn() const { return input().virtualAxis("Horizontal"); }
float CharacterInput::forward() const { return input().virtualAxis("Vertical"); }

void CameraRig::afterFrame() {
  Object* t = target.get();
  if (!t || !t->activeInHierarchy()) {
    t = nullptr;
    for (const auto& o : engine().objects())
      if (o->tag == targetTag && o->activeInHierarchy() && !o->doomed()) {
        t = o.get();
        break;
      }
    target = t;
  }
  if (!t) return;
  object().setPosition(t->position());
  const float yaw = lerpAngle(object().eulerAngleY(), t->eulerAngleY(), clamp01(turnDamping * deltaTime()));
  object().setRotation(Quat::euler(0, yaw, 0));
}

void CameraRig::inspect(Inspector& in) const {
  in.field("target", target);
  in.field("targetTag", targetTag);
  in.field("turnDamping", turnDamping);
}

void CharacterController::inspect(Inspector& in) const {
  in.field("swimming", swimming_);
  in.field("walkSpeed", walkSpeed);
  in.field("turnSpeed", turnSpeed);
  in.field("waterEntries", waterEntries);
  in.field("waterExits", waterExits);
}

}  // namespace eng
