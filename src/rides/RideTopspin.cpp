/*
 * Alternates the arm between timed runs and pauses of random length, and poses the bench against
 * it each frame. The bench hangs below the arm, so its angle must cancel the arm's.
 */
#include "rides/RideTopspin.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/time.h"
#include "rides/ride_motion.h"

void RideTopspin::whenCreated() {
  arme = rides::pieceAt(*this, &object(), "rotationsarm_achse");
  if (arme) gondel = rides::pieceAt(*this, arme.get(), "gondel");
  ready_ = arme && gondel;
}

// A full step before the first frame: the ride steps twice in its first frame.
void RideTopspin::whenStarted() { everyFrame(); }

void RideTopspin::everyFrame() {
  if (!ready_) return;
  const float dt = eng::deltaTime();
  // The timer starts at 0 in the paused state, so the first step with a positive time step begins
  // a run.
  arm_timer -= dt;
  if (arm_mode == 1) {
    if (arm_timer < 0) {
      arm_timer = engine().random.range(2.0f, 5.0f);
      arm_mode = 0;
    } else {
      // At 60 degrees per second, a run of 16 to 32 seconds covers roughly 960 to 1920 degrees.
      arm_rot += arm_direction ? 60 * dt : -60 * dt;
    }
  } else if (arm_timer < 0) {
    arm_timer = engine().random.range(16.0f, 32.0f);
    arm_mode = 1;
    arm_direction = !arm_direction;
  }
  rides::pose(arme, arm_rot, 0, 0);
  // With the arm at 90 and the sine at 0, the bench gets -90; the sine adds up to 45 degrees
  // either way.
  rides::pose(gondel, 45 * std::sin(gondel_sin) - arm_rot, 0, 0);
  gondel_sin += eng::wrap360(5 * dt);
}

void RideTopspin::inspect(eng::Inspector& in) const {
  in.field("arme", arme);
  in.field("gondel", gondel);
  in.field("arm_rot", arm_rot);
  in.field("gondel_sin", gondel_sin);
  in.field("arm_mode", arm_mode);
  in.field("arm_timer", arm_timer);
  in.field("arm_direction", arm_direction);
}
