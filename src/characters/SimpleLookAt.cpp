/*
 * Looks up the manager and its figure afresh each frame, so either may be missing or replaced.
 */
#include "characters/SimpleLookAt.h"

#include "park/GameManagerScript.h"

void SimpleLookAt::everyFrame() {
  const GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm) return;
  if (const eng::Object* figure = gm->FakeCharacter.get()) object().lookAt(figure->position());
}
