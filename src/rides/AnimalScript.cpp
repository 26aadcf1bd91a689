#include "rides/AnimalScript.h"

#include "park/GameManagerScript.h"
#include "rides/zone_common.h"

void AnimalScript::zoneEntered(eng::Object& other) {
  if (other.tag != "Player") return;
  if (!rides::showTicketDialog(true, object())) return;
  GameManagerScript::instance->AssignReferences(price, AnimalName, "Want to enjoy Animal Ride ?", PlayerExitPosition,
                                                FakeCharacterPosition, YoungBG_Position, KidPosition,
                                                ToonKidPosition, CameraObj, _attractionObject);
}

void AnimalScript::zoneLeft(eng::Object& other) {
  if (other.tag == "Player") rides::showTicketDialog(false, object());
}
