#pragma once
// The nine animated fair rides, each a model whose root carries its animator. The moved pieces
// sit at the child paths the animators look for:
//   "Autoscooter"      wagen_center (the bumper cars below it)
//   "Breakdancer"      plattform_typ_01a/teller_null/teller/kreuz_0K/gondelJ
//   "Dampfkarussell"   teller (set on the animator)
//   "Flyaway"          plattform/arm/teller/teller_arm_NN/gondel
//   "Frisbee"          arm, arm/gondel (set on the animator)
//   "Octopus"          dreharm, dreharm/arm_K, dreharm/arm_K/kreuz (set on the animator)
//   "Schiffschaukel"   plattform/staender/gondel_arm
//   "Topscan"          arm, arm/kreuz, arm/kreuz/gondel_K (set on the animator)
//   "Topspin"          rotationsarm_achse/gondel
// Each builder makes the ride at `at` (local to `parent`) and returns its root.
#include "content/park_content.h"
#include "engine/engine.h"

namespace content::fair {

eng::Object& autoscooterRide(eng::Engine& e, eng::Object& parent, eng::Vec3 at);
eng::Object& breakdancerRide(eng::Engine& e, eng::Object& parent, eng::Vec3 at);
eng::Object& dampfkarussellRide(eng::Engine& e, eng::Object& parent, eng::Vec3 at);
eng::Object& flyawayRide(eng::Engine& e, eng::Object& parent, eng::Vec3 at);
eng::Object& frisbeeRide(eng::Engine& e, eng::Object& parent, eng::Vec3 at);
eng::Object& octopusRide(eng::Engine& e, eng::Object& parent, eng::Vec3 at);
eng::Object& schiffschaukelRide(eng::Engine& e, eng::Object& parent, eng::Vec3 at);
eng::Object& topscanRide(eng::Engine& e, eng::Object& parent, eng::Vec3 at);
eng::Object& topspinRide(eng::Engine& e, eng::Object& parent, eng::Vec3 at);

// All nine, in the park ("FairRides").
void addFairRides(ParkContent& park);

}  // namespace content::fair
