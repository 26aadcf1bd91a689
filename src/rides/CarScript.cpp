/*
 * Filters zone contacts down to objects tagged coin and hands them to the shared coin code, along
 * with this car's effect template and the texts for its log lines.
 */
#include "rides/CarScript.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "progress/coin_pickup.h"

void CarScript::zoneEntered(eng::Object& other) {
  if (other.tag != "coin") return;
  const std::string who = "CarScript on " + object().name;
  coins::pickUp({*this, coinParticle.get(), coins::kEffectAboveTheCoin, who, who + ": no coinParticle"}, other);
}

// Both handles are moved on, so the shared sequence does all the work.
eng::Sequence CarScript::ActiveCointAgain(eng::Handle<eng::Object> obj, eng::Handle<eng::Object> coinParti) {
  return coins::comeBack(std::move(obj), std::move(coinParti));
}

void CarScript::inspect(eng::Inspector& in) const { in.field("coinParticle", coinParticle); }
