#include "rides/DataScript.h"

#include "park/GameManagerScript.h"
#include "rides/zone_common.h"

void DataScript::zoneEntered(eng::Object& other) {
  if (other.tag != "Player") return;
  if (!rides::showTicketDialog(true, object())) return;
  GameManagerScript::instance->AssignReferences(price, curentObjectName, ObjeciveText, PlayerExitPosition,
                                                FakeCharacterPosition, YoungBG_Position, kidPosition,
                                                ToonkidPosition, CameraObj, _attractionObject);
}

void DataScript::zoneLeft(eng::Object& other) {
  if (other.tag == "Player") rides::showTicketDialog(false, object());
}
