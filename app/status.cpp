/*
 * Describes the current state of the game as lines of text and finds the buttons that can be
 * pressed. printStatus reads the engine and the game's own state afresh at each call and keeps
 * nothing between calls. Its button numbers are positions in the list from pressableButtons,
 * counted from 1, so a change to that list's order or filter changes the numbers shown. The lookup
 * by name applies the same pressable() test as the list.
 */
#include "status.h"

#include <cmath>
#include <optional>

#include "content/panels.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/scan.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "fields.h"
#include "menus/SceneSwitch_Kestrix.h"
#include "park/GameManagerScript.h"
#include "park/park_status.h"
#include "progress/coins.h"

namespace app {

namespace {

// Says nothing about whether the object is active in its hierarchy; pressableButtonNamed tests
// that itself, because it walks all the engine's objects.
bool pressable(const eng::Button& b) { return !b.object().doomed() && !b.doomed() && b.enabled() && b.interactable; }

}  // namespace

// The pointers do not own the buttons, so they must not be kept past the point where a button is
// destroyed.
std::vector<eng::Button*> pressableButtons(const eng::Engine& engine) {
  std::vector<eng::Button*> out;
  for (eng::Button* b : eng::activeComponents<eng::Button>(engine))
    if (pressable(*b)) out.push_back(b);
  return out;
}

// Names may repeat. An object that matches but has no pressable button is passed over, so with two
// of the same name and the first disabled, the second one's button is returned; null when none
// fits.
eng::Button* pressableButtonNamed(const eng::Engine& engine, const std::string& name) {
  for (const auto& o : engine.objects()) {
    if (o->name != name) continue;
    for (const auto& c : o->components())
      if (eng::Button* b = eng::as<eng::Button>(c.get()); b && pressable(*b) && o->activeInHierarchy()) return b;
  }
  return nullptr;
}

namespace {

// The caption of a button: the label on its own object.
std::string caption(const eng::Button& b) {
  const auto* label = b.object().get<eng::Label>();
  return label ? "\"" + printable(label->text) + "\"" : "(no caption)";
}

void printPanels(const eng::Engine& engine, std::ostream& out) {
  for (const content::OpenPanel& p : content::openPanels(engine)) {
    out << "open: " << p.what;
    if (p.question) out << " \"" << printable(*p.question) << "\"";
    if (p.price) out << ", price " << *p.price;
    out << '\n';
  }
}

void printLaunch(const eng::Engine& engine, std::ostream& out) {
  const SceneSwitch_Kestrix* splash = nullptr;
  for (const SceneSwitch_Kestrix* s : eng::activeComponents<SceneSwitch_Kestrix>(engine))
    if (eng::isShown(*s)) {
      splash = s;
      break;
    }
  if (!splash) return;
  // Before its first frame the splash has not asked for the switch yet: its whole time is left.
  std::optional<double> left = engine.timeUntilCall(*splash, "Switch");
  // A splash that has started but has no such call pending leaves `left` empty, and no line is
  // printed.
  if (!left && !splash->started()) left = splash->time;
  if (left) out << "the main menu opens by itself in " << number(*left) << " s (wait " << number(*left) << ")\n";
}

}  // namespace

void printStatus(const eng::Engine& engine, std::ostream& out) {
  out << "scene: " << engine.sceneName() << '\n';
  printLaunch(engine, out);
  printPanels(engine, out);
  for (const auto& o : engine.objects()) {
    // Objects with a button are left out here because their label is printed as the button's
    // caption below.
    if (!eng::isLive(o.get()) || o->get<eng::Button>()) continue;
    if (const auto* l = o->get<eng::Label>(); l && eng::isShown(*l))
      out << "label " << printable(o->name) << " \"" << printable(l->text) << "\"\n";
  }
  auto buttons = pressableButtons(engine);
  for (size_t i = 0; i < buttons.size(); ++i)
    out << "button " << i + 1 << ": " << printable(buttons[i]->object().name) << ' ' << caption(*buttons[i]) << '\n';
  if (buttons.empty()) out << "buttons: none\n";
  // These get "-" in place of a number, so the numbers above keep matching the pressable list. The
  // test on enabled and interactable is the reverse of the one in pressable(), which keeps a
  // button from being listed in both places.
  for (const auto& o : engine.objects()) {
    if (!eng::isLive(o.get())) continue;
    const auto* b = o->get<eng::Button>();
    if (b && !b->doomed() && !(b->enabled() && b->interactable))
      out << "button -: " << printable(o->name) << ' ' << caption(*b) << " (cannot be pressed)\n";
  }
  out << "Cash: " << coins::balance() << '\n';
  out << "player: " << park::playerState() << '\n';
  const eng::Camera* view = eng::screenCamera(engine);
  out << "view: " << (view ? printable(view->object().name) : std::string("none"));
  // Which way it looks, to a hundredth, so a turn of the view shows in the text.
  if (view) {
    const eng::Vec3 f = view->object().forward();
    // 0.7071 becomes 0.71. Adding 0.0f turns a negative zero into plain zero: -0.004 rounds to -0
    // and would otherwise carry a minus sign.
    auto hundredth = [](float v) { return std::round(v * 100) / 100 + 0.0f; };
    out << " looking " << vector({hundredth(f.x), hundredth(f.y), hundredth(f.z)});
  }
  out << '\n';
  out << "time scale: " << number(engine.clock.timeScale) << '\n';
  // Without a live walker the position and zone lines are simply absent.
  if (const GameManagerScript* gm = GameManagerScript::instance.get(); gm && !gm->doomed())
    if (const eng::Object* walker = gm->SelectedCharacter.get(); eng::isLive(walker)) {
      out << "position: " << vector(walker->position()) << '\n';
      // Distances are rounded to a tenth: 3.14 becomes 31.4, then 31, then 3.1.
      for (const park::Zone& z : park::nearbyZones(engine, walker->position()))
        out << "near: " << printable(z.name) << " (" << z.kind << ", " << number(std::round(z.distance * 10) / 10)
            << " m)\n";
    }
}

}  // namespace app
