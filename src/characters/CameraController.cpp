/*
 * Places the camera at a fixed offset from a figure taken from the park manager, and answers
 * whether that figure is on view. The figure is bound once at start, so a later change of the
 * manager's figure is not followed.
 */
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

const eng::Object* CameraController::figure() const {
  // Before the start `player` is not yet bound, so the manager is asked directly.
  if (started()) return player.get();
  const GameManagerScript* gm = GameManagerScript::instance.get();
  return gm ? gm->FakeCharacter.get() : nullptr;
}

bool CameraController::figureShown() const {
  const eng::Object* f = figure();
  const GameManagerScript* gm = GameManagerScript::instance.get();
  const eng::Object* walker = gm ? gm->SelectedCharacter.get() : nullptr;
  // A missing walker counts as hidden, so an active figure alone is then enough.
  return f && f->activeInHierarchy() && !(walker && walker->activeInHierarchy());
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
