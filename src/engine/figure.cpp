/*
 * Looks from a figure's object up through its parents for an animator that can pose it, and
 * otherwise poses the model's own skeleton at rest.
 */
#include "engine/figure.h"

#include "engine/inspect.h"

namespace eng {

const Animator* Figure::animator() const {
  for (const Object* o = &object(); o; o = o->parent())
    for (const auto& c : o->components())
      if (const auto* a = dynamic_cast<const Animator*>(c.get()); a && a->enabled() && a->humanoid()) return a;
  return nullptr;
}

FigurePlacement Figure::placement(Pose& rest) const {
  if (const Animator* a = animator(); a && a->posed()) return {&a->object(), &a->pose()};
  // The placement returned below points into the caller's `rest`, so that must outlive it.
  rest.rest();
  if (model) rest.place(model->skeleton);
  return {&object(), &rest};
}

void Figure::inspect(Inspector& in) const {
  in.field("model", model ? model->name : std::string("none"));
  in.field("parts", static_cast<int>(model ? model->parts.size() : 0));
}

}  // namespace eng
