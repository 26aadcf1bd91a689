#include "rides/RideTopscan.h"

#include <cmath>

#include "engine/inspect.h"
#include "engine/time.h"
#include "rides/ride_motion.h"

void RideTopscan::whenCreated() {
  const bool a = rides::assigned(*this, arm, "arm");
  const bool k = rides::assigned(*this, kreuz, "kreuz");
  const bool g = rides::assigned(*this, gondeln, 6, "gondeln");
  ready_ = a && k && g;
}

// A full step before the first frame: the ride steps twice in its first frame.
void RideTopscan::whenStarted() { everyFrame(); }

void RideTopscan::everyFrame() {
  if (!ready_) return;
  const float dt = eng::deltaTime();
  rides::spin(arm_rot, 50, dt);
  rides::pose(arm, 0, arm_rot, 0);
  rides::spin(kreuz_rot, 90, dt);
  rides::pose(kreuz, 0, kreuz_rot, 0);
  // The offset 60 · k goes into the sine's argument as it stands, in radians.
  for (int k = 0; k < 6; ++k) {
    const float offset = 60.0f * static_cast<float>(k);
    rides::pose(gondeln[k], 0, offset, 60 * std::sin(gondel_sin + offset));
  }
  gondel_sin = eng::wrap360(gondel_sin + 2 * dt);
}

void RideTopscan::inspect(eng::Inspector& in) const {
  in.field("arm", arm);
  in.field("kreuz", kreuz);
  in.field("arm_rot", arm_rot);
  in.field("kreuz_rot", kreuz_rot);
  in.field("gondel_sin", gondel_sin);
}
