#pragma once
// The walking character's reactions to the park's zones, told apart by tag: coins, the walk-in
// lift zones and the pool edges.
#include "engine/behaviour.h"
#include "engine/character.h"

class TriggersScript : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> coinParticle;  // pickup effect template

  void whenStarted() override;
  void zoneEntered(eng::Object& other) override;

  void inspect(eng::Inspector& in) const override;

 private:
  eng::Handle<eng::CharacterController> swimming;
  // Guards the pool entry only: a second entry zone crossed while swimming does nothing.
  bool inWater = false;
};
