#pragma once
// What the program shows of the game between commands: the scene, its labels and buttons, the
// open panels and dialogs, the coin balance, what the player is doing, the time scale, and in
// the park where the walking character stands and which zones are near. The game says what
// each is; this only prints it.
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
// The first of them whose object is named `name`, or null.
eng::Button* pressableButtonNamed(const eng::Engine& engine, const std::string& name);

// The state block printed by `show` and after each command of `play`.
void printStatus(const eng::Engine& engine, std::ostream& out);

}  // namespace app
