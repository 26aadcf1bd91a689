/*
 * Looks up the park manager on each call and switches its dialog; a missing dialog is logged yet
 * still returns true, since false means no manager.
 */
#include "rides/zone_common.h"

#include "engine/log.h"
#include "park/GameManagerScript.h"

namespace rides {

bool showTicketDialog(bool on, const eng::Object& zone) {
  GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm) {
    eng::log::error("zone " + zone.name + ": no park manager in this scene");
    return false;
  }
  if (eng::Object* dialog = gm->TicketBoxDialouge.get())
    dialog->setActive(on);
  else
    eng::log::error("zone " + zone.name + ": the park has no TicketBoxDialouge");
  return true;
}

}  // namespace rides
