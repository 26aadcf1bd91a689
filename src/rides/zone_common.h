#pragma once
// What the boarding zones share: the ticket dialog they open and close.
#include "engine/object.h"

namespace rides {

// Shows or hides the park manager's ticket dialog; false (with an error line) when the scene
// has no park manager.
bool showTicketDialog(bool on, const eng::Object& zone);

}  // namespace rides
