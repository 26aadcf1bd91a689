/*
 * Steps one index through the viewpoints and back to -1, with show() switching a viewpoint's
 * object and its MouseLook on or off together.
 */
#include "characters/ViewCycle.h"

#include <string>

#include "characters/MouseLook.h"
#include "engine/input.h"
#include "engine/inspect.h"
#include "engine/log.h"

namespace {
const std::string kV = "V";
}  // namespace

ViewCycle::ViewCycle() { op("NextView", &ViewCycle::NextView); }

void ViewCycle::show(int index, bool on) {
  // Index -1 ends here, so NextView can call show() for the walking view without a special case.
  if (index < 0 || index >= static_cast<int>(views.size())) return;
  eng::Object* view = views[static_cast<size_t>(index)].get();
  if (!view) {
    eng::log::error("ViewCycle: viewpoint " + std::to_string(index) + " is gone");
    return;
  }
  view->setActive(on);
  if (auto* look = view->get<MouseLook>()) look->freeCam = on;
}

void ViewCycle::NextView() {
  show(current_, false);
  // With three views the index runs -1, 0, 1, 2, -1; with an empty list it stays at -1.
  current_ = current_ + 1 < static_cast<int>(views.size()) ? current_ + 1 : -1;
  show(current_, true);
}

void ViewCycle::everyFrame() {
  if (eng::input().wentDown(kV)) NextView();
}

void ViewCycle::inspect(eng::Inspector& in) const {
  const eng::Object* view = current_ >= 0 ? views[static_cast<size_t>(current_)].get() : nullptr;
  in.field("current", view);
}
