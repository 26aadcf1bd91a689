/*
 * Advances the hub, the arms and the crosses in turn each frame, once creation has confirmed that
 * all the needed pieces are set. One sine drives all four arms.
 */
#include "rides/RideOctopus.h"

#include "engine/inspect.h"
#include "engine/time.h"
#include "rides/ride_motion.h"

void RideOctopus::whenCreated() {
  const bool d = rides::assigned(*this, dreharm, "dreharm");
  const bool a = rides::assigned(*this, arm, 4, "arm");
  const bool k = rides::assigned(*this, kreuz, 4, "kreuz");
  ready_ = d && a && k;
}

// A full step before the first frame: the ride steps twice in its first frame.
void RideOctopus::whenStarted() { everyFrame(); }

void RideOctopus::everyFrame() {
  if (!ready_) return;
  const float dt = eng::deltaTime();
  rides::spin(dreharm_rot, 65, dt);
  rides::pose(dreharm, 0, dreharm_rot, 0);
  // Amplitude 11 around offset 11 keeps the angle between 0 and 22. Arms 1 and 3 take 22 minus it,
  // so they are at 0 when arms 0 and 2 are at 22.
  rides::sineSwing(arm_rot, arm_sin, 11, 2, 11, dt);
  rides::pose(arm[0], 0, 0, arm_rot);
  rides::pose(arm[1], 0, 90, 22 - arm_rot);
  rides::pose(arm[2], 0, 180, arm_rot);
  rides::pose(arm[3], 0, 270, 22 - arm_rot);
  rides::spin(kreuz_rot, -180, dt);
  // Taking the first four relies on the count checked at creation; extra entries are left alone.
  rides::poseAll(std::span(kreuz).first(4), 0, kreuz_rot, 0);
}

void RideOctopus::inspect(eng::Inspector& in) const {
  in.field("dreharm", dreharm);
  in.field("dreharm_rot", dreharm_rot);
  in.field("arm_rot", arm_rot);
  in.field("kreuz_rot", kreuz_rot);
  in.field("arm_sin", arm_sin);
}
