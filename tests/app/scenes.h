/*
 * Builds two small scenes in code, together with behaviours whose effects show up as log lines,
 * stored values and label text that a test can read. addMenu and addField each hand the engine a
 * builder under a scene name. In the menu, a button reaches its Clicker method through the name
 * registered for it, so the strings given to op, bind and callLater have to agree. Next asks for
 * the other scene as "Field", which is why menuScenes registers both.
 */
#pragma once
// Small scenes for the program's tests: a menu with buttons and labels, and a field with a zone
// and a walking character that carries a body.
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "platform/platform.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/ui.h"

namespace app_test {

class Clicker : public eng::Behaviour {
 public:
  Clicker() {
    op("Go", &Clicker::Go);
    op("Next", &Clicker::Next);
    op("Later", &Clicker::Later);
    op("Done", &Clicker::Done);
    op("Chime", &Clicker::Chime);
    op("Toast", &Clicker::Toast);
    op("Quit", &Clicker::Quit);
  }
  void whenCreated() override { eng::log::info("RANDOM " + std::to_string(eng::random().range(0, 1000000000))); }
  void Go() {
    // Counts on from the stored value, or from 0 when there is none. The third press leaves
    // Presses at 3, Volume at 0.75 and Name at "Kid 3"; Volume has no cap here, so a fifth press
    // stores 1.25.
    int n = eng::store().getInt("Presses", 0) + 1;
    eng::store().setInt("Presses", n);
    eng::store().setFloat("Volume", 0.25f * static_cast<float>(n));
    eng::store().setString("Name", "Kid " + std::to_string(n));
    eng::log::info("GO " + std::to_string(n));
  }
  void Next() { engine().loadScene("Field"); }
  // Done has no button of its own in the menu; it runs through this delayed call.
  void Later() { callLater("Done", 2.0f); }
  void Done() { eng::log::info("DONE"); }
  // Needs an object named Music with a SoundSource in the current scene, since neither lookup is
  // checked; addMenu creates one.
  void Chime() {
    auto* music = engine().find("Music")->get<eng::SoundSource>();
    music->play();
    music->playOneShot(std::make_shared<const eng::SoundClip>(eng::SoundClip{"Ding", 0.5f}));
  }
  void Toast() { eng::platform().toast("hi"); }
  void Quit() {
    eng::platform().quit();
    eng::log::info("QUIT ASKED");
  }
};

// Shows how many frames it has seen.
class FrameCounter : public eng::Behaviour {
 public:
  int seen = 0;
  // Needs a Label on the same object. The count goes up before it is written, so the first frame
  // shows 1.
  void everyFrame() override { object().get<eng::Label>()->text = std::to_string(++seen); }
};

class ZoneWatch : public eng::Behaviour {
 public:
  void zoneEntered(eng::Object& other) override { eng::log::info("ENTER " + other.name); }
  void zoneLeft(eng::Object& other) override { eng::log::info("LEAVE " + other.name); }
};

// Publishes one field of each kind, for the inspection commands.
class Gauge : public eng::Behaviour {
 public:
  int level = 3;
  float ratio = 0.5f;
  bool open = true;
  std::string label = "deep end";
  eng::Vec3 spot{1, 2, 3};
  eng::Handle<eng::Object> target;
  // Left unset, so that inspection meets an empty handle as well as the filled target.
  eng::Handle<eng::Object> nothing;
  void inspect(eng::Inspector& in) const override {
    in.field("level", level);
    in.field("ratio", ratio);
    in.field("open", open);
    in.field("label", label);
    in.field("spot", spot);
    in.field("target", target);
    in.field("nothing", nothing);
  }
};

inline void addMenu(eng::Engine& e) {
  e.addScene("Menu", [](eng::Engine& en) {
    // A canvas with its buttons in a row, apart, so a press reaches each as a touch would.
    auto& canvas = en.create("Canvas");
    auto& screen = canvas.add<eng::UiRect>();
    screen.width = 1280;
    screen.height = 720;
    auto& clicker = canvas.add<Clicker>();
    float x = -500;
    auto button = [&](const char* name, const char* op) -> eng::Object& {
      auto& o = en.create(name, &canvas);
      o.localPosition = {x, 0, 0};
      // Centres run from -500 to 300 in steps of 200; at 160 wide, neighbours stay 40 apart.
      x += 200;
      auto& r = o.add<eng::UiRect>();
      r.width = 160;
      r.height = 80;
      o.add<eng::Button>().bind(clicker, op);
      return o;
    };
    button("GoButton", "Go");
    button("NextButton", "Next");
    button("LaterButton", "Later");
    // This button and the next are bound to Go, so a press that wrongly got through would show in
    // Presses and the log.
    button("HiddenButton", "Go").setActive(false);
    button("Disabled", "Go").get<eng::Button>()->setEnabled(false);
    en.create("Title", &canvas).add<eng::Label>().text = "Hello world";
    en.create("CoinText", &canvas).add<eng::Label>().text = " 0";
    auto& counter = en.create("Counter", &canvas);
    counter.add<eng::Label>();
    counter.add<FrameCounter>();
    en.create("Music").add<eng::SoundSource>().clip =
        std::make_shared<const eng::SoundClip>(eng::SoundClip{"Theme", 60.0f});
  });
}

inline void addField(eng::Engine& e) {
  e.addScene("Field", [](eng::Engine& en) {
    auto& pool = en.create("Pool");
    pool.localPosition = {10, 0, 0};
    auto& zone = pool.add<eng::BoxCollider>();
    zone.isZone = true;
    // With the centre below, the zone covers x 8 to 12, y 0 to 2 and z -2 to 2 in the world. The
    // kid starts at the origin, outside it.
    zone.size = {4, 2, 4};
    zone.center = {0, 1, 0};
    pool.add<ZoneWatch>();
    auto& kid = en.create("Kid");
    kid.tag = "Player";
    auto& body = kid.add<eng::Body>();
    body.kinematic = true;
    body.useGravity = false;
    auto& shape = kid.add<eng::BoxCollider>();
    shape.size = {0.5f, 1.8f, 0.5f};
    shape.center = {0, 0.9f, 0};
    en.create("Bench").localPosition = {-5, 0, 3};
    auto& ladder = en.create("Ladder", &pool);
    // Relative to the pool, so the ladder stands at x = 11 in the world.
    ladder.localPosition = {1, 0, 0};
    ladder.localRotation = eng::Quat::euler(0, -60, 0);
    ladder.localScale = {2, 2, 2};
    auto& gauge = ladder.add<Gauge>();
    gauge.target = kid.handle();
    // A second "Ladder" elsewhere: a path tells them apart.
    en.create("Ladder").localPosition = {0, 5, 0};
  });
}

// The menu first, then the field.
inline void menuScenes(eng::Engine& e) {
  addMenu(e);
  addField(e);
}

inline void fieldScenes(eng::Engine& e) { addField(e); }

}  // namespace app_test
