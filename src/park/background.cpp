#include "park/background.h"

#include "park/GameManagerScript.h"

namespace park {

bool pauseForBackground() {
  GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm || !gm->activeAndEnabled()) return false;
  eng::Object* dial = gm->PauseDial.get();
  if (dial && dial->activeSelf()) return false;  // already paused: the player's pause stands
  gm->PauseGame();
  return true;
}

}  // namespace park
