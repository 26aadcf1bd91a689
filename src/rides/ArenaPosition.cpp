/*
 * Switches the park manager to the car and activates the arena when the Player enters, as two
 * independent steps: if one target is missing, its error is logged and the other step still runs.
 */
#include "rides/ArenaPosition.h"

#include "engine/inspect.h"
#include "engine/log.h"
#include "park/GameManagerScript.h"

void ArenaPosition::zoneEntered(eng::Object& other) {
  if (other.tag != "Player") return;
  if (GameManagerScript* gm = GameManagerScript::instance.get())
    gm->ChangeToCar();
  else
    eng::log::error("ArenaPosition on " + object().name + ": no park manager in this scene");
  if (eng::Object* arena = AreanArea.get())
    arena->setActive(true);
  else
    eng::log::error("ArenaPosition on " + object().name + ": no AreanArea");
}

void ArenaPosition::inspect(eng::Inspector& in) const { in.field("AreanArea", AreanArea); }
