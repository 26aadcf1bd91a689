#pragma once
// The panels and dialogs of the game's scenes that a player would see open, by the names the
// scenes give them.
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace content {

struct OpenPanel {
  std::string what;                     // "ticket dialog", "pause dialog", ...
  std::optional<std::string> question;  // what a dialog asks (the ticket and exit dialogs)
  std::optional<int> price;             // the ticket's, while the park's manager is there
};

// The open panels of the current scene, in one fixed order.
std::vector<OpenPanel> openPanels(const eng::Engine& engine);

}  // namespace content
