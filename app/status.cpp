#include "status.h"

#include "engine/character.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "park/GameManagerScript.h"
#include "park/ride_kinds.h"
#include "progress/coins.h"

namespace app {

std::vector<eng::Button*> pressableButtons(const eng::Engine& engine) {
  std::vector<eng::Button*> out;
  for (const auto& o : engine.objects()) {
    if (o->doomed() || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (auto* b = dynamic_cast<eng::Button*>(c.get()); b && !b->doomed() && b->enabled() && b->interactable)
        out.push_back(b);
  }
  return out;
}

namespace {
bool live(const eng::Handle<eng::Object>& h) {
  const eng::Object* o = h.get();
  return o && !o->doomed() && o->activeInHierarchy();
}
}  // namespace

std::string playerState() {
  // The manager dies with the park scene, and its class-wide handle reads as unset from then on.
  const GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm || gm->doomed()) return "menu";
  if (live(gm->SelectedCharacter)) {
    const eng::Object& walker = *gm->SelectedCharacter.get();
    const auto* controller = walker.getInChildren<eng::CharacterController>(true);
    return controller && controller->swimming() ? "swimming" : "walking";
  }
  if (live(gm->FakeCharacter)) {
    if (gm->SelectedTube.get()) return "sliding";
    const std::string& kind = gm->currentObjectName();
    if (const park::RideKind* ride = park::rideKind(kind)) return std::string(ride->playerState);
    return kind.empty() ? "riding" : "riding " + kind;
  }
  return "none";
}

void printStatus(const eng::Engine& engine, std::ostream& out) {
  out << "scene: " << engine.sceneName() << '\n';
  auto buttons = pressableButtons(engine);
  for (size_t i = 0; i < buttons.size(); ++i) out << "button " << i + 1 << ": " << buttons[i]->object().name << '\n';
  if (buttons.empty()) out << "buttons: none\n";
  out << "Cash: " << coins::balance() << '\n';
  out << "player: " << playerState() << '\n';
}

}  // namespace app
