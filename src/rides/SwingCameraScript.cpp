/*
 * Moves the manager's shared camera under this ride's viewpoint each time the component is
 * enabled.
 */
#include "rides/SwingCameraScript.h"

#include "engine/inspect.h"
#include "engine/log.h"
#include "park/GameManagerScript.h"

void SwingCameraScript::whenEnabled() {
  GameManagerScript* gm = GameManagerScript::instance.get();
  eng::Object* camera = gm ? gm->SwingsCamera.get() : nullptr;
  eng::Object* view = targetPosition.get();
  if (!camera || !view) {
    // When both are missing, only SwingsCamera is named; a missing manager is reported that way
    // too.
    eng::log::error("SwingCameraScript on " + object().name + ": no " + (camera ? "targetPosition" : "SwingsCamera"));
    return;
  }
  view->setActive(true);
  camera->setParent(view);
  // Cleared after parenting, so the camera sits exactly at the viewpoint, facing its way.
  camera->localRotation = eng::Quat::identity();
  camera->localPosition = eng::Vec3::zero();
}

void SwingCameraScript::inspect(eng::Inspector& in) const {
  in.field("targetPosition", targetPosition);
  in.field("initialPosition", initialPosition);
}
