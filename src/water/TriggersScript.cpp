/*
 * Lets the walking character react to the zones it enters, chosen by tag. Lift tags call the
 * LiftScript found on the zone's parent, coins go to the shared pickup, and water tags switch the
 * swimming controller found at start. The inWater flag carries the swimming state from one zone to
 * the next.
 */
#include "water/TriggersScript.h"

#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "park/SoundManager.h"
#include "progress/coin_pickup.h"
#include "water/LiftScript.h"

namespace {
// Lift zones are children of the cabin that carries the lift.
LiftScript* liftOf(const eng::Object& zone) {
  LiftScript* lift = zone.parent() ? zone.parent()->get<LiftScript>() : nullptr;
  if (!lift) eng::log::error("TriggersScript: lift zone " + zone.name + " is not under a lift");
  return lift;
}
}  // namespace

void TriggersScript::whenStarted() { swimming = object().get<eng::CharacterController>(); }

void TriggersScript::zoneEntered(eng::Object& other) {
  const std::string& tag = other.tag;
  if (tag == "coin")
    coins::pickUp({*this, coinParticle.get(), coins::kEffectAboveTheCoin, "TriggersScript", ""}, other);
  if (tag == "exitUser") {
    if (LiftScript* lift = liftOf(other)) lift->LiftDown();
  }
  if (tag == "inLift") {
    if (LiftScript* lift = liftOf(other)) {
      // Closing the door also turns the lift camera on, so the view changes as the trip starts.
      lift->closeFrontDoor();
      lift->LiftFunction(other);
    }
    // Switched off even if no lift was found; while it is off, it cannot start a second trip.
    other.setActive(false);
  }
  if (tag == "enterLift") {
    if (LiftScript* lift = liftOf(other)) lift->OpenFrontDoor();
  }
  // Only entry is guarded: overlapping water zones start swimming once, while each ExitWater zone
  // ends it.
  if (tag == "enterWater" && !inWater) {
    eng::log::info("InWater");
    if (eng::CharacterController* c = swimming.get())
      c->enterWater();
    else
      eng::log::error("TriggersScript: no swimming controller on " + object().name);
    inWater = true;
  }
  if (tag == "ExitWater") {
    eng::log::info("Exit Water");
    if (eng::CharacterController* c = swimming.get())
      c->leaveWater();
    else
      eng::log::error("TriggersScript: no swimming controller on " + object().name);
    inWater = false;
    if (SoundManager* sound = SoundManager::instance.get())
      sound->StopAllSounds();
    else
      eng::log::error("TriggersScript: no sound manager to stop the sounds");
  }
}

void TriggersScript::inspect(eng::Inspector& in) const {
  in.field("inWater", inWater);
  in.field("coinParticle", coinParticle);
}
