#pragma once
// Coins lying in the park: on the paths and in the pool (taken by the walking character), on
// the car track (by the car) and on the slides (by the tube). Every collector takes a coin the
// same way and the same sequence brings it back.
#include <string_view>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace coins {

// Where the pickup effect appears: on a slide at the coin itself, elsewhere a unit above it.
inline constexpr eng::Vec3 kEffectOnTheCoin{0, 0, 0};
inline constexpr eng::Vec3 kEffectAboveTheCoin{0, 1, 0};

struct Collector {
  eng::Behaviour& behaviour;  // runs the coin's return, and ends it when it goes
  const eng::Object* effect;  // template of the pickup effect, or null for none
  eng::Vec3 effectOffset;
  std::string_view who;            // names the collector in error lines
  std::string_view missingEffect;  // an error line for a collector that must have an effect
};

// The coin touched, in the order every collector keeps: "COIN" in the log; a copy of the effect
// at the coin's world position plus the offset, with no rotation; one coin credited to the
// wallet of the scene; the coin's return started on the collector.
void pickUp(const Collector& by, eng::Object& coin);

// Hides the coin (its renderer and box collider; the object stays active) for 2 s of game
// time, then shows it again and destroys the effect copy.
eng::Sequence comeBack(eng::Handle<eng::Object> coin, eng::Handle<eng::Object> effect);

}  // namespace coins
