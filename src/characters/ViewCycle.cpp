/*
 * Steps one index, current_, through the viewpoint list and back to -1, switching the old
 * viewpoint off before the next goes on. NextView consults seen and offered before it settles on
 * an index. After handling V, each frame also drops a current viewpoint that is no longer offered.
 */
#include "characters/ViewCycle.h"

#include <string>

#include "characters/CameraController.h"
#include "characters/MouseLook.h"
#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/render.h"

namespace {
const std::string kV = "V";
}  // namespace

ViewCycle::ViewCycle() { op("NextView", &ViewCycle::NextView); }

void ViewCycle::show(int index, bool on) {
  // The walking view's -1 returns here, so callers pass current_ unchecked.
  if (index < 0 || index >= static_cast<int>(views.size())) return;
  eng::Object* view = views[static_cast<size_t>(index)].get();
  if (!view) {
    eng::log::error("ViewCycle: viewpoint " + std::to_string(index) + " is gone");
    return;
  }
  view->setActive(on);
  if (auto* look = view->get<MouseLook>()) look->freeCam = on;
}

// Needs an index inside views; a viewpoint without a CameraController counts as offered.
bool ViewCycle::offered(int index) const {
  const eng::Object* view = views[static_cast<size_t>(index)].get();
  const auto* follow = view ? view->get<CameraController>() : nullptr;
  return !follow || follow->figureShown();
}

bool ViewCycle::seen(int index) const {
  const eng::Camera* view = eng::screenCamera(engine());
  const eng::Object* point = views[static_cast<size_t>(index)].get();
  // The camera may sit on the viewpoint or anywhere below it.
  for (const eng::Object* o = view ? &view->object() : nullptr; o; o = o->parent())
    if (o == point) return true;
  return false;
}

void ViewCycle::NextView() {
  // A viewpoint left on under a camera switched on since (a ride's, or the walking view's when
  // the ride ends) is not what the player sees: the round starts again at the first viewpoint.
  if (current_ >= 0 && !seen(current_)) {
    show(current_, false);
    current_ = -1;
  }
  show(current_, false);
  const int count = static_cast<int>(views.size());
  // Stops at -1 at the latest: with three viewpoints and the middle one not offered, 0 goes to 2,
  // then -1.
  do current_ = current_ + 1 < count ? current_ + 1 : -1;
  while (current_ >= 0 && !offered(current_));
  show(current_, true);
}

void ViewCycle::everyFrame() {
  if (eng::input().wentDown(kV)) NextView();
  if (current_ >= 0 && !offered(current_)) {
    show(current_, false);
    current_ = -1;
  }
}

void ViewCycle::inspect(eng::Inspector& in) const {
  const eng::Object* view = current_ >= 0 ? views[static_cast<size_t>(current_)].get() : nullptr;
  in.field("current", view);
}
