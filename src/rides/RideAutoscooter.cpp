/*
 * Finds the pivot below its own object once, then turns it about the y axis every frame.
 */
#include "rides/RideAutoscooter.h"

#include "engine/inspect.h"
#include "engine/time.h"
#include "rides/ride_motion.h"

void RideAutoscooter::whenCreated() {
  wagen = rides::pieceAt(*this, &object(), "wagen_center");
  ready_ = static_cast<bool>(wagen);
}

void RideAutoscooter::everyFrame() {
  if (!ready_) return;
  // At 25 degrees per second a full turn takes 14.4 seconds.
  rides::spin(wagen_rot, 25, eng::deltaTime());
  rides::pose(wagen, 0, wagen_rot, 0);
}

void RideAutoscooter::inspect(eng::Inspector& in) const {
  in.field("wagen", wagen);
  in.field("wagen_rot", wagen_rot);
}
