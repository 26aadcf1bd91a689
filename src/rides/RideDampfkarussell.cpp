/*
 * Turns an assigned piece about its y axis each frame, provided it was set at creation.
 */
#include "rides/RideDampfkarussell.h"

#include "engine/inspect.h"
#include "engine/time.h"
#include "rides/ride_motion.h"

void RideDampfkarussell::whenCreated() { ready_ = rides::assigned(*this, teller, "teller"); }

void RideDampfkarussell::everyFrame() {
  if (!ready_) return;
  // At 30 degrees per second, one turn takes 12 seconds.
  rides::spin(teller_rot, 30, eng::deltaTime());
  rides::pose(teller, 0, teller_rot, 0);
}

void RideDampfkarussell::inspect(eng::Inspector& in) const {
  in.field("teller", teller);
  in.field("teller_rot", teller_rot);
}
