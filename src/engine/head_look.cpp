#include "engine/animation.h"
#include "engine/character.h"
#include "engine/inspect.h"
#include "engine/render.h"

namespace eng {

namespace {
// How far ahead along the view a walker looks: far enough that the eyes' height hardly tilts it.
constexpr float kLookAhead = 20;
}  // namespace

void HeadLook::ikPass() {
  Animator* anim = animator_.get();
  if (!anim || !anim->activeAndEnabled()) {
    anim = object().getInChildren<Animator>();
    animator_ = anim ? Handle<Animator>(anim) : Handle<Animator>();
    if (!anim) return;
  }
  Vec3 at;
  if (const Object* t = target.get()) {
    at = t->position();
  } else if (const Camera* view = screenCamera(engine())) {
    const Object* eyes = lookFrom.get();
    at = (eyes ? eyes->position() : object().position()) + view->object().forward() * kLookAhead;
  } else {
    return;
  }
  anim->setLookAtPosition(at);
  anim->setLookAtWeight(weight);
}

void HeadLook::inspect(Inspector& in) const {
  in.field("lookFrom", lookFrom);
  in.field("target", target);
  in.field("weight", weight);
}

}  // namespace eng
