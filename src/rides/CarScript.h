#pragma once
// Coin pickup by the drivable car: a coin touched is credited and comes back 2 seconds later.
#include "engine/behaviour.h"

class CarScript : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> coinParticle;  // template of the pickup effect

  void zoneEntered(eng::Object& other) override;
  eng::Sequence ActiveCointAgain(eng::Handle<eng::Object> obj, eng::Handle<eng::Object> coinParti);
  void inspect(eng::Inspector& in) const override;
};
