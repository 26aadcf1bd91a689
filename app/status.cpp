#include "status.h"

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "engine/character.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fields.h"
#include "menus/SceneSwitch_Kestrix.h"
#include "park/GameManagerScript.h"
#include "park/ride_kinds.h"
#include "progress/coins.h"
#include "rides/AnimalScript.h"
#include "rides/ArenaPosition.h"
#include "rides/CarEnterScript.h"
#include "rides/DataScript.h"
#include "water/TubeSelectorScript.h"

namespace app {

namespace {

bool live(const eng::Object* o) { return o && !o->doomed() && o->activeInHierarchy(); }
bool live(const eng::Handle<eng::Object>& h) { return live(h.get()); }

bool shown(const eng::Component& c) { return !c.doomed() && c.activeAndEnabled(); }

// The component as a T, or null: what dynamic_cast says, learnt once per concrete type. The
// commands look through every component of the scene, most of them several times a command,
// and a cast that fails walks the component's whole chain of classes.
template <class T>
T* as(eng::Component* c) {
  static std::unordered_map<const std::type_info*, bool> isA;
  const std::type_info* type = &typeid(*c);
  auto it = isA.find(type);
  if (it == isA.end()) it = isA.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
  return it->second ? dynamic_cast<T*>(c) : nullptr;
}

// The T components of active objects, in the order of the objects (Engine::findAll's answer).
template <class T>
std::vector<T*> allOf(const eng::Engine& engine) {
  std::vector<T*> out;
  for (const auto& o : engine.objects()) {
    std::optional<bool> active;  // asked only of objects that hold a T
    for (const auto& c : o->components())
      if (T* t = as<T>(c.get())) {
        if (!active) active = o->activeInHierarchy();
        if (*active) out.push_back(t);
      }
  }
  return out;
}

template <class T>
const T* firstLive(const eng::Engine& engine) {
  for (const T* t : allOf<T>(engine))
    if (shown(*t)) return t;
  return nullptr;
}

}  // namespace

namespace {
bool pressable(const eng::Button& b) { return !b.object().doomed() && !b.doomed() && b.enabled() && b.interactable; }
}  // namespace

std::vector<eng::Button*> pressableButtons(const eng::Engine& engine) {
  std::vector<eng::Button*> out;
  for (eng::Button* b : allOf<eng::Button>(engine))
    if (pressable(*b)) out.push_back(b);
  return out;
}

eng::Button* pressableButtonNamed(const eng::Engine& engine, const std::string& name) {
  for (const auto& o : engine.objects()) {
    if (o->name != name) continue;
    for (const auto& c : o->components())
      if (eng::Button* b = as<eng::Button>(c.get()); b && pressable(*b) && o->activeInHierarchy()) return b;
  }
  return nullptr;
}

eng::Object* activePlayer(const eng::Engine& e) {
  for (const auto& o : e.objects())
    if (!o->doomed() && o->activeInHierarchy() && o->tag == "Player") return o.get();
  return nullptr;
}

std::string playerState() {
  // The manager dies with the park scene, and its class-wide handle reads as unset from then on.
  const GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm || gm->doomed()) return "menu";
  // The free car keeps no ride kind: its own flag is the only record that the player drives it.
  for (const CarEnterScript* car : allOf<CarEnterScript>(gm->engine()))
    if (car->driving()) return "driving car";
  if (live(gm->SelectedCharacter)) {
    const eng::Object& walker = *gm->SelectedCharacter.get();
    const auto* controller = walker.getInChildren<eng::CharacterController>(true);
    return controller && controller->swimming() ? "swimming" : "walking";
  }
  const eng::Object* figure = gm->FakeCharacter.get();
  if (live(figure)) {
    const eng::Object* tube = gm->SelectedTube.get();
    if (tube && !tube->doomed()) return "sliding";
    // Flung off the slide end: free of any seat, carried by a body of its own until the swimmer
    // takes over.
    if (!figure->parent())
      if (const auto* body = figure->get<eng::Body>(); body && !body->doomed()) return "flying";
    const std::string& kind = gm->currentObjectName();
    if (const park::RideKind* ride = park::rideKind(kind)) return std::string(ride->playerState);
    return kind.empty() ? "riding" : "riding " + kind;
  }
  return "none";
}

std::vector<Zone> nearbyZones(const eng::Engine& engine, eng::Vec3 from, size_t limit) {
  std::vector<Zone> zones;
  for (const auto& o : engine.objects()) {
    if (!live(o.get())) continue;
    const auto* box = o->get<eng::BoxCollider>();
    if (!box || !box->isZone || !shown(*box)) continue;
    std::string kind;
    if (const auto* d = o->get<DataScript>(); d && shown(*d))
      kind = d->curentObjectName;
    else if (const auto* a = o->get<AnimalScript>(); a && shown(*a))
      kind = a->AnimalName.empty() ? "animal ride" : a->AnimalName;
    else if (const auto* c = o->get<CarEnterScript>(); c && shown(*c))
      kind = "free car";
    else if (const auto* t = o->get<TubeSelectorScript>(); t && shown(*t))
      kind = "tube spot of slide " + std::to_string(t->SlideNo);
    else if (const auto* p = o->get<ArenaPosition>(); p && shown(*p))
      kind = "bumper-car arena entrance";
    else if (o->tag == "enterWater")
      kind = "pool";
    else if (o->tag == "ExitWater")
      kind = "pool exit";
    else
      continue;
    zones.push_back({o->name, kind, eng::distance(from, o->toWorld(box->center))});
  }
  std::stable_sort(zones.begin(), zones.end(), [](const Zone& a, const Zone& b) { return a.distance < b.distance; });
  if (zones.size() > limit) zones.resize(limit);
  return zones;
}

namespace {

// The caption of a button: the label on its own object.
std::string caption(const eng::Button& b) {
  const auto* label = b.object().get<eng::Label>();
  return label ? "\"" + printable(label->text) + "\"" : "(no caption)";
}

// Panels and dialogs a player would see open, by the names the scenes give them.
struct Panel {
  const char* object;
  const char* what;
};
constexpr Panel kPanels[] = {
    {"TicketBoxDialouge", "ticket dialog"}, {"PauseDial", "pause dialog"},
    {"ExitDialouge", "exit dialog"},        {"RateDialouge", "rate dialog"},
    {"StorePanel", "store panel"},          {"StoreErrorPanel", "store error panel"},
    {"SettingsPanel", "settings panel"},    {"TubeSelectionPanel", "tube panel"},
    {"Loading", "loading overlay"},
};

std::string labelText(const eng::Engine& engine, const char* name) {
  const eng::Object* o = engine.find(name);
  const auto* l = o ? o->get<eng::Label>() : nullptr;
  return l ? l->text : "";
}

void printPanels(const eng::Engine& engine, std::ostream& out) {
  for (const Panel& p : kPanels) {
    if (!engine.find(p.object)) continue;
    out << "open: " << p.what;
    if (std::string_view(p.object) == "TicketBoxDialouge") {
      out << " \"" << printable(labelText(engine, "ObjectiveText")) << "\"";
      if (const GameManagerScript* gm = GameManagerScript::instance.get()) out << ", price " << gm->price;
    } else if (std::string_view(p.object) == "ExitDialouge") {
      out << " \"" << printable(labelText(engine, "ExitQuestionText")) << "\"";
    }
    out << '\n';
  }
}

void printLaunch(const eng::Engine& engine, std::ostream& out) {
  const auto* splash = firstLive<SceneSwitch_Kestrix>(engine);
  if (!splash) return;
  // Before its first frame the splash has not asked for the switch yet: its whole time is left.
  std::optional<double> left = engine.timeUntilCall(*splash, "Switch");
  if (!left && !splash->started()) left = splash->time;
  if (left) out << "the main menu opens by itself in " << number(*left) << " s (wait " << number(*left) << ")\n";
}

}  // namespace

void printStatus(const eng::Engine& engine, std::ostream& out) {
  out << "scene: " << engine.sceneName() << '\n';
  printLaunch(engine, out);
  printPanels(engine, out);
  for (const auto& o : engine.objects()) {
    if (!live(o.get()) || o->get<eng::Button>()) continue;
    if (const auto* l = o->get<eng::Label>(); l && shown(*l))
      out << "label " << printable(o->name) << " \"" << printable(l->text) << "\"\n";
  }
  auto buttons = pressableButtons(engine);
  for (size_t i = 0; i < buttons.size(); ++i)
    out << "button " << i + 1 << ": " << printable(buttons[i]->object().name) << ' ' << caption(*buttons[i]) << '\n';
  if (buttons.empty()) out << "buttons: none\n";
  for (const auto& o : engine.objects()) {
    if (!live(o.get())) continue;
    const auto* b = o->get<eng::Button>();
    if (b && !b->doomed() && !(b->enabled() && b->interactable))
      out << "button -: " << printable(o->name) << ' ' << caption(*b) << " (cannot be pressed)\n";
  }
  out << "Cash: " << coins::balance() << '\n';
  out << "player: " << playerState() << '\n';
  out << "time scale: " << number(engine.clock.timeScale) << '\n';
  if (const GameManagerScript* gm = GameManagerScript::instance.get(); gm && !gm->doomed())
    if (const eng::Object* walker = gm->SelectedCharacter.get(); live(walker)) {
      out << "position: " << vector(walker->position()) << '\n';
      for (const Zone& z : nearbyZones(engine, walker->position()))
        out << "near: " << printable(z.name) << " (" << z.kind << ", " << number(std::round(z.distance * 10) / 10)
            << " m)\n";
    }
}

}  // namespace app
