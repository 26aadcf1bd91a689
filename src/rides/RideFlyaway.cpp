/*
 * Binds the boom, the wheel and its gondolas by path at creation, then moves them together each
 * frame. A small state machine sets the boom's angle first, because the gondolas' counter-rotation
 * is derived from it.
 */
#include "rides/RideFlyaway.h"

#include <cstdio>

#include "engine/inspect.h"
#include "engine/time.h"
#include "rides/ride_motion.h"

void RideFlyaway::whenCreated() {
  arm = rides::pieceAt(*this, &object(), "plattform/arm");
  if (arm) teller = rides::pieceAt(*this, arm.get(), "teller");
  bool all = arm && teller;
  if (teller)
    for (int i = 0; i < kGondolas; ++i) {
      char path[32];
      // Names count from 01 while the array counts from 0: index 0 is teller_arm_01 and index 17
      // is teller_arm_18.
      std::snprintf(path, sizeof path, "teller_arm_%02d/gondel", i + 1);
      gondeln[i] = rides::pieceAt(*this, teller.get(), path);
      all = all && gondeln[i];
    }
  ready_ = all;
}

void RideFlyaway::everyFrame() {
  if (!ready_) return;
  const float dt = eng::deltaTime();
  // The boom is never clamped: it passes 75 and 0.01 by up to one step, and the next state
  // starts from there.
  switch (arm_mode) {
    case 0:
      arm_timer += dt;
      // The timer needs no reset here, since the rising state ignores it and clears it on leaving.
      if (arm_timer >= 5) arm_mode = 1;
      break;
    case 1:
      // 75 degrees at 6 per second take about 12.5 seconds, so a whole cycle with both 5-second
      // waits lasts about 35.
      arm_rot += 6 * dt;
      if (arm_rot >= 75) {
        arm_mode = 2;
        arm_timer = 0;
      }
      break;
    case 2:
      arm_timer += dt;
      if (arm_timer >= 5) arm_mode = 3;
      break;
    default:
      arm_rot -= 6 * dt;
      if (arm_rot <= 0.01f) {
        arm_mode = 0;
        arm_timer = 0;
      }
      break;
  }
  rides::pose(arm, arm_rot, 0, 0);
  rides::spin(teller_rot, 100, dt);
  rides::pose(teller, 0, teller_rot, 0);
  gondel_rot = -arm_rot;
  rides::poseAll(gondeln, gondel_rot, 10, 0);
}

void RideFlyaway::inspect(eng::Inspector& in) const {
  in.field("arm", arm);
  in.field("teller", teller);
  in.field("arm_rot", arm_rot);
  in.field("teller_rot", teller_rot);
  in.field("gondel_rot", gondel_rot);
  in.field("arm_mode", arm_mode);
  in.field("arm_timer", arm_timer);
}
