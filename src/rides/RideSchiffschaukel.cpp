#include "rides/RideSchiffschaukel.h"

#include "engine/inspect.h"
#include "engine/time.h"
#include "rides/ride_motion.h"

void RideSchiffschaukel::whenCreated() {
  gondelarm = rides::pieceAt(*this, &object(), "plattform/staender/gondel_arm");
  ready_ = static_cast<bool>(gondelarm);
}

void RideSchiffschaukel::everyFrame() {
  if (!ready_) return;
  rides::sineSwing(swing_, gondelarm_sin, 80, 1, 0, eng::deltaTime());
  rides::pose(gondelarm, 0, 0, swing_);
}

// The phase is kept, so the swing resumes where it was, which can jump on the first frame back.
void RideSchiffschaukel::whenDisabled() {
  if (ready_) rides::pose(gondelarm, 0, 0, 0);
}

void RideSchiffschaukel::inspect(eng::Inspector& in) const {
  in.field("gondelarm", gondelarm);
  in.field("gondelarm_sin", gondelarm_sin);
}
