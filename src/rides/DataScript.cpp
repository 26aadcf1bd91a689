/*
 * Connects an attraction's zone to the ticket dialog and the park manager. Entering opens the
 * dialog and passes on this attraction's data; leaving closes the dialog.
 */
#include "rides/DataScript.h"
#include "engine/inspect.h"

#include "park/GameManagerScript.h"
#include "rides/zone_common.h"

void DataScript::zoneEntered(eng::Object& other) {
  if (other.tag != "Player") return;
  // The dialog comes first: if it reports failure, the manager keeps the data it already had.
  if (!rides::showTicketDialog(true, object())) return;
  GameManagerScript::instance->AssignReferences(price, curentObjectName, ObjeciveText, PlayerExitPosition,
                                                FakeCharacterPosition, YoungBG_Position, kidPosition, ToonkidPosition,
                                                CameraObj, _attractionObject);
}

// Only the dialog is undone here; the references given to the manager stay until another
// assignment replaces them.
void DataScript::zoneLeft(eng::Object& other) {
  if (other.tag == "Player") rides::showTicketDialog(false, object());
}

void DataScript::inspect(eng::Inspector& in) const {
  in.field("curentObjectName", curentObjectName);
  in.field("price", price);
  in.field("ObjeciveText", ObjeciveText);
  in.field("_attractionObject", _attractionObject);
  in.field("CameraObj", CameraObj);
  in.field("PlayerExitPosition", PlayerExitPosition);
  in.field("FakeCharacterPosition", FakeCharacterPosition);
  in.field("YoungBG_Position", YoungBG_Position);
  in.field("kidPosition", kidPosition);
  in.field("ToonkidPosition", ToonkidPosition);
}
