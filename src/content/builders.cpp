/*
 * Builds the objects that scenes are made of, in the world and on the screen, and returns each one
 * for further changes. World pieces start as `visual`, which sets place, scale and material;
 * `solid` then adds a collider, and `barrier` extends that collider upwards, so the calls go in
 * that order. Screen pieces go through `element`, which gives each its UiRect, and `pin`,
 * `inPortrait` and `asScreen` adjust that rect afterwards. `uiCanvas` has to come before any
 * button, because `uiButton` looks for the click sound on the root object at the moment it is
 * built. Button callbacks hold handles, not references, and check them at each press.
 */
#include "content/builders.h"

#include "content/models.h"
#include "content/sounds.h"
#include "engine/audio.h"
#include "content/pictures.h"
#include "content/surfaces.h"
#include "engine/layers.h"
#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace content {

namespace {
eng::Object& element(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w, float h) {
  eng::Object& o = e.create(name, &parent);
  o.localPosition = {x, y, 0};
  auto& rect = o.add<eng::UiRect>();
  rect.width = w;
  // Both sides must reach the reference size: a bar of 1280 x 60 is not a backdrop and keeps its
  // own box.
  rect.height = h;
  // As big as the reference screen: a backdrop, which covers any screen.
  rect.fill = w >= 1280 && h >= 720;
  return o;
}

// The size of the box that `o`'s place is measured in: its nearest ancestor's with a box (a
// canvas's is the reference screen).
std::pair<float, float> parentBoxSize(const eng::Object& o) {
  // The search starts above `o`, so its own box never counts, and ancestors without a box are
  // passed over.
  for (const eng::Object* p = o.parent(); p; p = p->parent())
    if (const eng::UiRect* r = p->get<eng::UiRect>()) return {r->width, r->height};
  return {1280, 720};
}
}  // namespace

// Rewrites the position from "measured from the parent's centre" to "measured from the anchor". In
// a 1280 x 720 parent, an element at (600, 320) pinned to anchor (1, 1) becomes (600 - 640, 320 -
// 360) = (-40, -40). Call it once for an element, after its place is final: the position is taken
// as centre-based, so a second call would shift it again. An object without a UiRect comes back
// unchanged.
eng::Object& pin(eng::Object& o, eng::UiAnchor anchor) {
  eng::UiRect* rect = o.get<eng::UiRect>();
  if (!rect) return o;
  const auto [w, h] = parentBoxSize(o);
  eng::Vec3 at = o.localPosition;
  at.x -= (anchor.x - 0.5f) * w;
  at.y -= (anchor.y - 0.5f) * h;
  o.localPosition = at;
  rect->anchor = anchor;
  return o;
}

eng::Object& inPortrait(eng::Object& o, eng::UiAnchor anchor, float x, float y) {
  // Only the portrait place is stored; the ordinary position and anchor stay as they were.
  if (eng::UiRect* rect = o.get<eng::UiRect>()) rect->portrait = eng::UiRect::Place{anchor, x, y};
  return o;
}

// Call it after the panel has its Image, or there is no colour to make opaque. A `uiPanel`, which
// starts at alpha 0.85, ends at 1.
eng::Object& asScreen(eng::Object& panel) {
  if (eng::UiRect* rect = panel.get<eng::UiRect>()) rect->screen = true;
  // A screen hides what is behind it: nothing of it shows through.
  if (eng::Image* image = panel.get<eng::Image>()) image->color.a = 1;
  return panel;
}

namespace {
// Splits 0xRRGGBB into channels from 0 to 1: 0x5fae3e gives red 0x5f = 95, so 95 / 255, about
// 0.37.
eng::Color rgb(int hex, float alpha = 1) {
  return {static_cast<float>(hex >> 16 & 0xff) / 255, static_cast<float>(hex >> 8 & 0xff) / 255,
          static_cast<float>(hex & 0xff) / 255, alpha};
}

const std::unordered_map<std::string_view, eng::Color>& lookColours() {
  // Built on the first call and kept until the program ends. The keys are views that own no text,
  // so they must come from string literals as here.
  static const std::unordered_map<std::string_view, eng::Color> kLooks = {
      {"Grass", rgb(0x5fae3e)},
      {"Paving", rgb(0xc9c1b2)},
      {"Boardwalk", rgb(0xa8794a)},
      {"Gravel", rgb(0xb3a58c)},
      {"Stone", rgb(0x9a9a96)},
      {"PaintedWood", rgb(0xd2553c)},
      {"Water", rgb(0x2f8fd8)},
      {"LakeWater", rgb(0x2a7fc8)},
      {"PoolWater", rgb(0x35c4e8)},
      {"PoolTiles", rgb(0xf2f2ee)},
      {"SplashFoam", rgb(0xffffff)},
      {"Roses", rgb(0xd83a6a)},
      {"Tree", rgb(0x2f7d32)},
      {"Metal", rgb(0x6e7378)},
      {"Fence", rgb(0xf0e6d2)},
      {"SwingFrame", rgb(0xe04a2f)},
      {"SwingSeat", rgb(0x2d6fd6)},
      {"CarouselPole", rgb(0xf4d03f)},
      {"CarouselCanopy", rgb(0xe84393)},
      {"CarouselChair", rgb(0x00a8a8)},
      {"ElephantSkin", rgb(0x8d949c)},
      {"HorseSkin", rgb(0x8b5a2b)},
      {"Asphalt", rgb(0x3b3d40)},
      {"RedCar", rgb(0xd62828)},
      {"BlueBoat", rgb(0x1f4fbf)},
      {"ArenaFloor", rgb(0x4a4e69)},
      {"ArenaCanopy", rgb(0xf28c28)},
      {"BumperCarSign", rgb(0xffd400)},
      {"RedBumper", rgb(0xe63946)},
      {"YellowBumper", rgb(0xffd60a)},
      {"GreenBumper", rgb(0x38b000)},
      {"PurpleBumper", rgb(0x7b2cbf)},
      {"OrangeBumper", rgb(0xfb8500)},
      {"Sparkle", rgb(0xfff3a0)},
      {"FairBulbs", rgb(0xffffff)},  // the light cycle's pictures give their colour
      {"CoinSparkle", rgb(0xfff3a0)},
      {"GoldCoin", rgb(0xffc83d)},
      {"TowerSteel", rgb(0x8e9aa6)},
      {"DeckBoards", rgb(0xb07d48)},
      {"LiftGlass", rgb(0x9fd8f0, 0.8f)},
      {"LiftDoor", rgb(0x5a6b7a)},
      {"SlideFibreglass", rgb(0xff7a1a)},
      {"TunnelPlastic", rgb(0x7fd6a0)},
      {"WaterCurtain", rgb(0x9fe3ff, 0.7f)},
      {"BeachBallStripes", rgb(0xff4f6d)},
      {"TubeBlueRing", rgb(0x1e88e5)},
      {"TubeBanana", rgb(0xffe135)},
      {"TubeFish", rgb(0xff8c42)},
      {"TubeDoubleRing", rgb(0x8e44ad)},
      {"RiderRedShirt", rgb(0xd33f49)},
      {"RiderBlueDress", rgb(0x3a6ea5)},
      {"RiderStripes", rgb(0xf5f5f5)},
      {"RiderCap", rgb(0x2a9d8f)},
      {"StageBoards", rgb(0xe9c46a)},
      {"RadarArrow", rgb(0xffffff)},
      {"RadarIconSwing", rgb(0xff5a5f)},
      {"RadarIconLift", rgb(0x4cc9f0)},
      {"RadarIconAnimal", rgb(0xc0c0c0)},
      {"RadarIconBoat", rgb(0x4361ee)},
      {"RadarIconCar", rgb(0xffb703)},
  };
  return kLooks;
}

// A bright, steady colour for a look without one of its own (the same name, the same colour).
eng::Color colourOfName(const std::string& look) {
  // An FNV-1a hash: the unsigned arithmetic wraps by definition, so the result depends only on the
  // bytes of the name.
  uint32_t h = 2166136261u;
  for (unsigned char c : look) h = (h ^ c) * 16777619u;
  const float hue = static_cast<float>(h % 360) / 60.0f;
  const float x = 1 - std::abs(std::fmod(hue, 2.0f) - 1);
  // Fixed saturation and value keep every channel between 0.225 and 0.9. For example, a remainder
  // of 90 gives hue 1.5 and x 0.5, so case 1 yields (0.5625, 0.9, 0.225).
  const float s = 0.75f, v = 0.9f, c = s * v, m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = c, g = x * c; break;
    case 1: r = x * c, g = c; break;
    case 2: g = c, b = x * c; break;
    case 3: g = x * c, b = c; break;
    case 4: r = x * c, b = c; break;
    default: r = c, b = x * c; break;
  }
  return {r + m, g + m, b + m, 1};
}
}  // namespace

// Each call makes a new material, so recolouring one object leaves others of the same look alone.
std::shared_ptr<eng::Material> material(const std::string& look) {
  auto m = std::make_shared<eng::Material>();
  m->name = look;
  auto it = lookColours().find(look);
  m->color = it != lookColours().end() ? it->second : colourOfName(look);
  m->surface = surfaceOf(look);
  return m;
}

eng::Object& visual(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt, eng::Vec3 size,
                    const std::string& look, eng::Shape shape) {
  eng::Object& o = e.create(name, &parent);
  o.localPosition = localAt;
  // The size becomes the object's scale, so a collider added later by `solid` is stretched along
  // with the drawing.
  o.localScale = size;
  auto& mesh = o.add<eng::MeshRenderer>();
  mesh.material = material(look);
  mesh.shape = shape;
  return o;
}

eng::Object& solid(eng::Object& o, eng::Vec3 center) {
  o.add<eng::BoxCollider>().center = center;
  return o;
}

// Stacks a second, unseen box on the first. Take a box one unit high about its centre, scaled to
// 0.8 m: its top is at 0.5, the added box is (2 - 0.8) / 0.8 = 1.5 units high with its centre at
// 1.25, and it ends 2 m above the foot. Only the object's own scale is counted, not a parent's.
// Without a collider it logs an error and changes nothing.
eng::Object& barrier(eng::Object& o) {
  const auto* rail = o.get<eng::BoxCollider>();
  if (!rail) {
    eng::log::error("content: \"" + o.name + "\" has no solid to raise into a barrier");
    return o;
  }
  // Measured in the object's own units, which its scale makes metres.
  const float scale = std::max(o.localScale->y, 0.01f);
  const float top = rail->center->y + rail->size->y / 2;
  const float drawn = rail->size->y * scale;
  // Leaving here also keeps the added box from getting a zero or negative height.
  if (drawn >= kBarrierHeight) return o;
  auto& above = o.add<eng::BoxCollider>();
  above.seeThrough = true;
  above.size = {rail->size->x, (kBarrierHeight - drawn) / scale, rail->size->z};
  above.center = {rail->center->x, top + above.size->y / 2, rail->center->z};
  return o;
}

eng::Object& solidBox(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt, eng::Vec3 size) {
  eng::Object& o = e.create(name, &parent);
  o.localPosition = localAt;
  // The size goes on the collider and the scale is left alone, unlike in `visual`.
  o.add<eng::BoxCollider>().size = size;
  return o;
}

eng::Object& model(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt, eng::Vec3 size,
                   const std::string& look, std::shared_ptr<const eng::Mesh> mesh) {
  eng::Object& o = visual(e, name, parent, localAt, size, look);
  // `visual` has already added the renderer, so it can be used here without a check.
  o.get<eng::MeshRenderer>()->mesh = std::move(mesh);
  return o;
}

eng::Camera& viewCamera(eng::Object& o, int depth) {
  auto& camera = o.add<eng::Camera>();
  camera.depth = depth;
  // Clears one bit of the layer mask for each name. The range check comes first because shifting
  // by a negative number or by 32 or more is undefined.
  for (const char* hidden : {"Radar", "Invisible"})
    if (int layer = eng::layerNamed(hidden); layer >= 0 && layer < 32) camera.layers &= ~(1u << layer);
  return camera;
}

eng::BoxCollider& addZone(eng::Object& o, eng::Vec3 center, eng::Vec3 size) {
  auto& box = o.add<eng::BoxCollider>();
  box.isZone = true;
  box.center = center;
  box.size = size;
  return box;
}

eng::Object& zoneBox(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt, eng::Vec3 size) {
  eng::Object& o = e.create(name, &parent);
  o.localPosition = localAt;
  // Raised by half its height so that `localAt` is the middle of its foot: a zone 4 high spans 0
  // to 4. `solidBox`, by contrast, is centred on its place.
  addZone(o, {0, size.y / 2, 0}, size);
  return o;
}

eng::Object& coin(eng::Engine& e, const std::string& name, eng::Object& parent, eng::Vec3 localAt) {
  eng::Object& c = e.create(name, &parent);
  c.localPosition = localAt;
  c.tag = "coin";
  auto& mesh = c.add<eng::MeshRenderer>();
  mesh.material = material("GoldCoin");
  // A gold disc floating flat over the path.
  mesh.shape = eng::Shape::Cylinder;
  mesh.mesh = models::coin();
  // The disc is sized on the mesh, not through the object's scale, so the zone below keeps its own
  // 0.8 on each side.
  mesh.size = {0.7f, 0.15f, 0.7f};
  addZone(c, {}, {0.8f, 0.8f, 0.8f});
  return c;
}

eng::Object& uiCanvas(eng::Engine& e) {
  // Created without a parent, which makes it the root that `uiButton` reaches from any depth
  // below.
  eng::Object& canvas = e.create("Canvas");
  auto& rect = canvas.add<eng::UiRect>();
  rect.width = 1280;
  rect.height = 720;
  // The click every button of the canvas makes.
  auto& click = canvas.add<eng::SoundSource>();
  click.clip = soundClip("ButtonClick");
  click.volume = 0.6f;
  return canvas;
}

eng::Object& uiPanel(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w, float h) {
  eng::Object& panel = element(e, name, parent, x, y, w, h);
  panel.add<eng::Image>().color = {0.05f, 0.25f, 0.45f, 0.85f};
  return panel;
}

eng::Label& uiLabel(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w, float h,
                    const std::string& text) {
  auto& label = element(e, name, parent, x, y, w, h).add<eng::Label>();
  label.text = text;
  return label;
}

eng::Image& uiImage(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w, float h) {
  return element(e, name, parent, x, y, w, h).add<eng::Image>();
}

eng::Image& uiCoinIcon(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w,
                       float h) {
  eng::Image& image = uiImage(e, name, parent, x, y, w, h);
  image.picture = coinPicture();
  return image;
}

// The caller adds its own action to `onPressCode` of the returned button; the click sound is
// already in that list. Under a root without a SoundSource the button is built all the same, but
// silent.
eng::Button& uiButton(eng::Engine& e, const std::string& name, eng::Object& parent, float x, float y, float w, float h,
                      const std::string& caption) {
  eng::Object& o = element(e, name, parent, x, y, w, h);
  o.add<eng::Image>().color = {1.0f, 0.8f, 0.1f, 1};
  o.add<eng::Label>().text = caption;
  eng::Button& button = o.add<eng::Button>();
  if (auto* click = o.root()->get<eng::SoundSource>())
    button.onPressCode.push_back([source = eng::Handle<eng::SoundSource>(click)] {
      // The clip is read at the press, so changing it on the canvas changes the sound of buttons
      // already built.
      if (eng::SoundSource* s = source.get()) s->playOneShot(s->clip);
    });
  return button;
}

eng::Object& uiLoadingOverlay(eng::Engine& e, eng::Object& canvas) {
  // This size meets the backdrop test in `element`, so the overlay fills the screen.
  eng::Object& overlay = element(e, "Loading", canvas, 0, 0, 1280, 720);
  overlay.add<eng::Image>().color = {0, 0.3f, 0.6f, 1};
  asScreen(overlay);
  uiLabel(e, "LoadingText", overlay, 0, -240, 400, 60, "Loading...");
  overlay.setActive(false);
  return overlay;
}

eng::Button& uiCloseButton(eng::Engine& e, const std::string& name, eng::Object& dialog, float x, float y,
                           const std::string& caption) {
  eng::Button& b = uiButton(e, name, dialog, x, y, 200, 70, caption);
  // Hides the dialog without destroying it, so it can be shown again. The click plays from the
  // root's source, not from the dialog that this press switches off.
  b.onPressCode.push_back([target = dialog.handle()] {
    if (eng::Object* d = target.get()) d->setActive(false);
  });
  return b;
}

}  // namespace content
