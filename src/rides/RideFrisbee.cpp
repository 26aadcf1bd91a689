/*
 * Swings the arm about z and turns the disc about y, each from its own stored angle. Nothing moves
 * unless both pieces were set at creation.
 */
#include "rides/RideFrisbee.h"

#include "engine/inspect.h"
#include "engine/time.h"
#include "rides/ride_motion.h"

void RideFrisbee::whenCreated() {
  // Both checks run before they are combined, so two missing pieces give two error lines.
  const bool a = rides::assigned(*this, arm, "arm");
  const bool g = rides::assigned(*this, gondel, "gondel");
  ready_ = a && g;
}

// A full step before the first frame: the ride steps twice in its first frame.
void RideFrisbee::whenStarted() { everyFrame(); }

void RideFrisbee::everyFrame() {
  if (!ready_) return;
  const float dt = eng::deltaTime();
  // The arm swings between -90 and 90 degrees; at 1 radian per second a full swing takes about 6.3
  // seconds.
  rides::sineSwing(arm_rot, arm_sin, 90, 1, 0, dt);
  rides::pose(arm, 0, 0, arm_rot);
  rides::spin(gondel_rot, 80, dt);
  rides::pose(gondel, 0, gondel_rot, 0);
}

void RideFrisbee::inspect(eng::Inspector& in) const {
  in.field("arm", arm);
  in.field("gondel", gondel);
  in.field("arm_sin", arm_sin);
  in.field("arm_rot", arm_rot);
  in.field("gondel_rot", gondel_rot);
}
