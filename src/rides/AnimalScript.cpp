/*
 * Offers an animal ride's ticket while the Player is in the zone. Entering opens the dialog first,
 * then gives the park manager this ride's price, question, positions and camera. Leaving closes
 * the dialog but does not take those references back.
 */
#include "rides/AnimalScript.h"
#include "engine/inspect.h"

#include "park/GameManagerScript.h"
#include "rides/zone_common.h"

void AnimalScript::zoneEntered(eng::Object& other) {
  if (other.tag != "Player") return;
  // A false result ends the entry here, so the manager keeps whatever references it already had.
  if (!rides::showTicketDialog(true, object())) return;
  GameManagerScript::instance->AssignReferences(price, AnimalName, "Want to enjoy Animal Ride ?", PlayerExitPosition,
                                                FakeCharacterPosition, YoungBG_Position, KidPosition, ToonKidPosition,
                                                CameraObj, _attractionObject);
}

void AnimalScript::zoneLeft(eng::Object& other) {
  if (other.tag == "Player") rides::showTicketDialog(false, object());
}

void AnimalScript::inspect(eng::Inspector& in) const {
  in.field("AnimalName", AnimalName);
  in.field("price", price);
  in.field("_attractionObject", _attractionObject);
  in.field("CameraObj", CameraObj);
  in.field("PlayerExitPosition", PlayerExitPosition);
  in.field("FakeCharacterPosition", FakeCharacterPosition);
  in.field("YoungBG_Position", YoungBG_Position);
  in.field("KidPosition", KidPosition);
  in.field("ToonKidPosition", ToonKidPosition);
}
