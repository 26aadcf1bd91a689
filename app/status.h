#pragma once
// What the program shows of the game between commands: the scene, the buttons a player could
// touch now, the coin balance and what the player is doing.
#include <ostream>
#include <string>
#include <vector>

namespace eng {
class Button;
class Engine;
}  // namespace eng

namespace app {

// Buttons a touch would take now (active object, enabled and interactable button), in the
// order their objects were made. `press N` counts from 1 in this list.
std::vector<eng::Button*> pressableButtons(const eng::Engine& engine);

// One word or two for what the player is doing: "menu" outside the park, "walking",
// "swimming", "sliding", "in lift", "riding <kind>", or "none" while neither of the park's two
// figures is active (between a ride and the walk back).
std::string playerState();

// The state block printed by `show` and after each command of `play`.
void printStatus(const eng::Engine& engine, std::ostream& out);

}  // namespace app
