#include "characters/CameraController.h"

#include "engine/inspect.h"
#include "engine/log.h"
#include "park/GameManagerScript.h"

void CameraController::whenStarted() {
  if (GameManagerScript* gm = GameManagerScript::instance.get())
    player = gm->FakeCharacter;
  else
    eng::log::error("CameraController: there is no park manager to take the display figure from");
}

// The orientation is the fixed `angle`: the camera keeps one view of the figure wherever it goes.
void CameraController::afterFrame() {
  const eng::Object* p = player.get();
  if (!p) return;
  object().setPosition(p->position() + offset);
  object().setEulerAngles(angle);
}

void CameraController::inspect(eng::Inspector& in) const {
  in.field("player", player);
  in.field("offset", offset);
  in.field("angle", angle);
}
