#include "rides/RideBreakdancer.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/time.h"
#include "rides/ride_motion.h"

void RideBreakdancer::whenCreated() {
  teller = rides::pieceAt(*this, &object(), "plattform_typ_01a/teller_null/teller");
  bool all = static_cast<bool>(teller);
  if (all) {
    static const char* const kCross[kCrosses] = {"kreuz_01", "kreuz_02", "kreuz_03", "kreuz_04"};
    static const char* const kGondola[4] = {"gondel1", "gondel2", "gondel3", "gondel4"};
    for (int k = 0; k < kCrosses; ++k) {
      kreuze[k] = rides::pieceAt(*this, teller.get(), kCross[k]);
      for (int j = 0; j < 4; ++j) {
        // A missing cross is already reported; its gondolas are not reported again.
        eng::Handle<eng::Object>& g = gondeln[4 * k + j];
        if (kreuze[k]) g = rides::pieceAt(*this, kreuze[k].get(), kGondola[j]);
        all = all && kreuze[k] && g;
      }
    }
  }
  teller_rotation = 0;
  kreuz_rotation = 0;
  // The draws come in this order from the run's one generator, so a seed repeats the set-up.
  eng::Random& rng = engine().random;
  for (int i = 0; i < kGondolas; ++i) {
    const eng::Object* g = gondeln[i].get();
    gondel_start_rot[i] = g ? g->localEulerAngles().y : 0;
    gondel_sin1[i] = rng.range(0.0f, 360.0f);
    gondel_sin2[i] = rng.range(0.0f, 360.0f);
    gondel_sin3[i] = rng.range(0.0f, 360.0f);
    gondel_add1[i] = rng.range(0.2f, 3.0f);
    gondel_add2[i] = rng.range(0.2f, 3.0f);
    gondel_add3[i] = rng.range(0.2f, 3.0f);
  }
  ready_ = all;
}

// A full step before the first frame: the ride steps twice in its first frame.
void RideBreakdancer::whenStarted() { everyFrame(); }

void RideBreakdancer::everyFrame() {
  if (!ready_) return;
  const float dt = eng::deltaTime();
  rides::spin(teller_rotation, 60, dt);
  rides::pose(teller, 0, teller_rotation, 0);
  rides::spin(kreuz_rotation, -210, dt);
  rides::poseAll(kreuze, 0, kreuz_rotation, 0);
  for (int i = 0; i < kGondolas; ++i) {
    const float y =
        (360 * std::sin(gondel_sin1[i]) + 210 * std::sin(gondel_sin2[i]) + 450 * std::sin(gondel_sin3[i])) / 3.5f +
        gondel_start_rot[i];
    rides::pose(gondeln[i], 0, y, 0);
    // Only the increments wrap; the phases grow without bound (the second runs backwards).
    gondel_sin1[i] += eng::wrap360(gondel_add1[i] * dt);
    gondel_sin2[i] -= eng::wrap360(gondel_add2[i] * dt);
    gondel_sin3[i] += eng::wrap360(gondel_add3[i] * dt);
  }
}

void RideBreakdancer::inspect(eng::Inspector& in) const {
  in.field("teller", teller);
  in.field("teller_rotation", teller_rotation);
  in.field("kreuz_rotation", kreuz_rotation);
  for (int i = 0; i < kGondolas; ++i) {
    const std::string n = "[" + std::to_string(i) + "]";
    in.field("gondel_start_rot" + n, gondel_start_rot[i]);
    in.field("gondel_sin1" + n, gondel_sin1[i]);
    in.field("gondel_sin2" + n, gondel_sin2[i]);
    in.field("gondel_sin3" + n, gondel_sin3[i]);
    in.field("gondel_add1" + n, gondel_add1[i]);
    in.field("gondel_add2" + n, gondel_add2[i]);
    in.field("gondel_add3" + n, gondel_add3[i]);
  }
}
