/*
 * Moves each listed point, when the attraction is enabled, to the place stored for the chosen
 * character's family.
 */
#include "content/family_places.h"

#include "engine/log.h"
#include "park/GameManagerScript.h"
#include "roster/roster.h"

namespace content {

void FamilyPlaces::whenEnabled() {
  const GameManagerScript* gm = GameManagerScript::instance.get();
  const roster::Family family = roster::familyOf(gm ? gm->selectedCharacterNum : -1);
  if (family == roster::Family::None) {
    eng::log::error("FamilyPlaces on " + object().name + ": no character of a family to place the points for");
    return;
  }
  // The family doubles as the array index, so None has to be turned away above.
  for (const Point& p : points)
    if (eng::Object* o = p.object.get()) o->localPosition = p.localPosition[static_cast<size_t>(family)];
}

}  // namespace content
