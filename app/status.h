#pragma once
// What the program shows of the game between commands: the scene, its labels and buttons, the
// open panels and dialogs, the coin balance, what the player is doing, the time scale, and in
// the park where the walking character stands and which zones are near.
#include <ostream>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {
class Button;
class Engine;
class Object;
}  // namespace eng

namespace app {

// Buttons a touch would take now (active object, enabled and interactable button), in the
// order their objects were made. `press N` counts from 1 in this list.
std::vector<eng::Button*> pressableButtons(const eng::Engine& engine);
// The first of them whose object is named `name`, or null.
eng::Button* pressableButtonNamed(const eng::Engine& engine, const std::string& name);

// What the player is doing, from the game's own state: "menu" outside the park, "walking",
// "swimming", "sliding" on a tube, "flying" from the slide end until the swimmer takes over,
// "driving car" in the free car, "in lift", "riding <kind>" on a ride, or "none" while neither
// of the park's two figures is active.
std::string playerState();

// The walking character (the active object tagged "Player"), or null.
eng::Object* activePlayer(const eng::Engine& engine);

// A zone a `walk` can target: its object's name, what it is, and how far it is from the
// walking character.
struct Zone {
  std::string name;
  std::string kind;
  float distance = 0;
};
// The zones nearest the walking character, nearest first (at most `limit`).
std::vector<Zone> nearbyZones(const eng::Engine& engine, eng::Vec3 from, size_t limit = 8);

// The state block printed by `show` and after each command of `play`.
void printStatus(const eng::Engine& engine, std::ostream& out);

}  // namespace app
