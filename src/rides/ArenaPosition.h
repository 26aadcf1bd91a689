#pragma once
// The bumper-car arena's entrance: reveals the arena when the walking character arrives.
#include "engine/behaviour.h"

class ArenaPosition : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> AreanArea;  // the arena content, inactive until then

  void zoneEntered(eng::Object& other) override;
  void inspect(eng::Inspector& in) const override;
};
