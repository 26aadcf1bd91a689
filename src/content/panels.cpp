/*
 * Tests each name in a fixed table against the engine's object lookup and lists those found,
 * adding the label text of the ticket and exit dialogs and the manager's price for the ticket.
 */
#include "content/panels.h"

#include <string_view>

#include "engine/engine.h"
#include "engine/ui.h"
#include "park/GameManagerScript.h"

namespace content {
namespace {

struct Panel {
  const char* object;
  const char* what;
};
// Table order is result order; the ticket and exit names are compared again in openPanels, so
// change both together.
constexpr Panel kPanels[] = {
    {"TicketBoxDialouge", "ticket dialog"}, {"PauseDial", "pause dialog"},
    {"ExitDialouge", "exit dialog"},        {"RateDialouge", "rate dialog"},
    {"StorePanel", "store panel"},          {"StoreErrorPanel", "store error panel"},
    {"SettingsPanel", "settings panel"},    {"TubeSelectionPanel", "tube panel"},
    {"CharacterBar", "character panel"},    {"Loading", "loading overlay"},
};

// A missing object or label gives "", so a dialog's question is then set but empty, not nullopt.
std::string labelText(const eng::Engine& engine, const char* name) {
  const eng::Object* o = engine.find(name);
  const auto* l = o ? o->get<eng::Label>() : nullptr;
  return l ? l->text : "";
}

}  // namespace

std::vector<OpenPanel> openPanels(const eng::Engine& engine) {
  std::vector<OpenPanel> open;
  for (const Panel& p : kPanels) {
    if (!engine.find(p.object)) continue;
    // This reference lasts only for this pass: the next emplace_back may move the elements.
    OpenPanel& o = open.emplace_back(OpenPanel{p.what, std::nullopt, std::nullopt});
    if (std::string_view(p.object) == "TicketBoxDialouge") {
      o.question = labelText(engine, "ObjectiveText");
      if (const GameManagerScript* gm = GameManagerScript::instance.get()) o.price = gm->price;
    } else if (std::string_view(p.object) == "ExitDialouge") {
      o.question = labelText(engine, "ExitQuestionText");
    }
  }
  return open;
}

}  // namespace content
