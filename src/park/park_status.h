#pragma once
// What the player is doing in the park and what is around the walking character, read from the
// game's own state: the program shows it and checks it, the park knows it.
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {
class Engine;
class Object;
}  // namespace eng

namespace park {

// What the player is doing: "menu" outside the park, "walking", "swimming", "sliding" on a
// tube, "flying" from the slide end until the swimmer takes over, "driving car" in the free
// car, "in lift", "riding <kind>" on a ride, or "none" while neither of the park's two figures
// is active.
std::string playerState();

// The walking character (the active object tagged "Player"), or null.
eng::Object* walkingCharacter(const eng::Engine& engine);

// A zone the walking character can step into: its object's name, what it is, and how far it is.
struct Zone {
  std::string name;
  std::string kind;
  float distance = 0;
};
// The zones nearest `from`, nearest first (at most `limit`).
std::vector<Zone> nearbyZones(const eng::Engine& engine, eng::Vec3 from, size_t limit = 8);

}  // namespace park
