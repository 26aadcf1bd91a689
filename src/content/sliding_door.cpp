#include "content/sliding_door.h"

#include <algorithm>

#include "engine/animation.h"
#include "engine/inspect.h"
#include "engine/time.h"

namespace content {

void SlidingDoor::whenStarted() {
  if (auto* a = object().get<eng::Animator>()) {
    open_ = a->getBool(flag) ? 1.0f : 0.0f;
    a->watchBool(flag, *this);
  }
  place();
}

// The flag may have turned while the door was off.
void SlidingDoor::whenEnabled() { moving_ = true; }

void SlidingDoor::boolTurned(std::string_view, bool) { moving_ = true; }

void SlidingDoor::everyFrame() {
  if (!moving_) return;
  auto* a = object().get<eng::Animator>();
  if (!a) return;
  const float goal = a->getBool(flag) ? 1.0f : 0.0f;
  if (open_ == goal) {
    moving_ = false;
    return;
  }
  const float step = seconds > 0 ? eng::deltaTime() / seconds : 1.0f;
  open_ = goal > open_ ? std::min(goal, open_ + step) : std::max(goal, open_ - step);
  place();
}

// Written only as the leaves move, so a shut door stays still scenery.
void SlidingDoor::place() {
  const float x = leafWidth / 2 + open_ * travel;
  if (eng::Object* l = leftLeaf.get()) l->localPosition = eng::Vec3{-x, 0, 0};
  if (eng::Object* r = rightLeaf.get()) r->localPosition = eng::Vec3{x, 0, 0};
}

void SlidingDoor::inspect(eng::Inspector& in) const {
  in.field("flag", flag);
  in.field("openness", open_);
}

}  // namespace content
