#include "content/water_effects.h"

#include <cmath>
#include <string>

#include "content/builders.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/mesh_build.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/water.h"
#include "park/GameManagerScript.h"

namespace content {

namespace {
constexpr float kSplashSeconds = 1.1f;
constexpr int kDrops = 10;
constexpr int kRippleRings = 3;
constexpr float kRippleSeconds = 1.6f;  // a ring's life from the swimmer out to its widest
// The rider off the slide and the walker who takes over from it land in the same spot a
// moment apart: one splash.
constexpr float kSameSplashSeconds = 1.0f;
constexpr float kSameSplashMetres = 3.0f;

std::shared_ptr<const eng::Mesh> foamRing() {
  static const auto kRing = eng::MeshBuilder("FoamRing").ring({{}, eng::Vec3::one(), {}}, 0.07f, 28, 6).share();
  return kRing;
}

eng::Object& ringObject(eng::Engine& e, const std::string& name, eng::Object& parent) {
  eng::Object& ring = e.create(name, &parent);
  auto& look = ring.add<eng::MeshRenderer>();
  look.material = material("SplashFoam");
  look.mesh = foamRing();
  return ring;
}

// Foam thins out as it spreads.
void fade(eng::Object& o, float left) {
  if (auto* look = o.get<eng::MeshRenderer>(); look && look->material) look->material->color.a = 0.9f * left;
}

// The water under or round `at`, or none.
const eng::Water* waterNear(const eng::Engine& e, eng::Vec3 at) { return eng::waterAt(e, at, 3); }
}  // namespace

WaterEffects& addWaterEffects(eng::Object& parent) {
  eng::Engine& e = parent.engine();
  eng::Object& root = e.create("WaterEffects", &parent);
  auto& fx = root.add<WaterEffects>();
  eng::Object& ripples = e.create("SwimRipples", &root);
  for (int k = 0; k < kRippleRings; ++k) ringObject(e, "Ripple" + std::to_string(k), ripples);
  ripples.setActive(false);
  fx.ripples = ripples;
  return fx;
}

void WaterEffects::splash(eng::Vec3 at) {
  eng::Engine& e = engine();
  if (const eng::Water* w = waterNear(e, at)) at.y = w->surface();
  if (sinceLast_ < kSameSplashSeconds && eng::distance(at, lastAt_) < kSameSplashMetres) return;
  sinceLast_ = 0;
  lastAt_ = at;
  eng::Object& root = e.create("Splash" + std::to_string(splashes_++), &object());
  root.setPosition(at);
  Splash s;
  s.root = root;
  s.ring = ringObject(e, "Foam", root);
  // A crown of drops thrown up and out, each a little differently, the same on every run.
  for (int k = 0; k < kDrops; ++k) {
    const float a = 2 * eng::kPi * static_cast<float>(k) / kDrops;
    const float lift = 3.2f + 0.9f * std::sin(3.0f * a + 1.0f);
    const float out = 1.1f + 0.4f * std::cos(5.0f * a);
    eng::Object& drop = e.create("Drop" + std::to_string(k), &root);
    auto& look = drop.add<eng::MeshRenderer>();
    look.material = material("SplashFoam");
    look.shape = eng::Shape::Sphere;
    look.size = eng::Vec3{0.14f, 0.14f, 0.14f};
    s.drops.push_back({drop, {}, {out * std::cos(a), lift, out * std::sin(a)}});
  }
  live_.push_back(std::move(s));
  animate(0);
}

// The water is deep to its edges, so a walker that starts swimming has jumped or fallen in, or
// been put there by the slide's end: it splashes.
void WaterEffects::watchWalker() {
  GameManagerScript* gm = GameManagerScript::instance.get();
  eng::Object* walker = gm ? gm->SelectedCharacter.get() : nullptr;
  const bool out = !walker || !walker->activeInHierarchy();
  const auto* c = out ? nullptr : walker->get<eng::CharacterController>();
  const bool swims = c && c->swimming();
  if (swims && !walkerSwam_) splash(walker->position());
  walkerSwam_ = swims;

  eng::Object* rings = ripples.get();
  if (!rings) return;
  if (rings->activeSelf() != swims) rings->setActive(swims);
  if (!swims) return;
  eng::Vec3 at = walker->position();
  if (const eng::Water* w = waterNear(engine(), at)) at.y = w->surface() + 0.02f;
  rings->setPosition(at);
  ripplePhase_ += eng::deltaTime() / kRippleSeconds;
  ripplePhase_ -= std::floor(ripplePhase_);
  int k = 0;
  for (eng::Object* ring : rings->children()) {
    float t = ripplePhase_ + static_cast<float>(k++) / kRippleRings;
    t -= std::floor(t);
    const float d = 0.5f + 1.6f * t;
    ring->localScale = eng::Vec3{d, 0.5f, d};
    fade(*ring, 1 - t);
  }
}

// The rider flung off a slide (free of its seat, carried by a body) splashes where it comes
// down through the surface.
void WaterEffects::watchRider() {
  GameManagerScript* gm = GameManagerScript::instance.get();
  eng::Object* rider = gm ? gm->FakeCharacter.get() : nullptr;
  const bool flying = rider && rider->activeInHierarchy() && !rider->parent() && rider->get<eng::Body>();
  if (flying) {
    const eng::Vec3 at = rider->position();
    const eng::Water* w = waterNear(engine(), at);
    if (w && riderFlying_ && riderHeight_ > w->surface() && at.y <= w->surface()) splash(at);
    riderHeight_ = at.y;
  }
  riderFlying_ = flying;
}

void WaterEffects::animate(float dt) {
  const eng::Vec3 g = eng::gravity();
  for (Splash& s : live_) {
    s.age += dt;
    const float t = s.age;
    const float k = std::min(1.0f, t / kSplashSeconds);
    if (eng::Object* ring = s.ring.get()) {
      const float d = 0.6f + 2.6f * std::sqrt(k);
      ring->localScale = eng::Vec3{d, 1 - 0.8f * k, d};
      ring->localPosition = eng::Vec3{0, 0.02f, 0};
      fade(*ring, 1 - k);
    }
    for (Drop& d : s.drops)
      if (eng::Object* drop = d.object.get()) {
        eng::Vec3 p = d.from + d.velocity * t + g * (0.5f * t * t);
        // Back on the water, a drop is gone.
        drop->setActive(p.y > 0);
        drop->localPosition = p;
      }
  }
  std::erase_if(live_, [this](const Splash& s) {
    if (s.age < kSplashSeconds) return false;
    if (eng::Object* root = s.root.get()) engine().destroy(*root);
    return true;
  });
}

void WaterEffects::everyFrame() {
  const float dt = eng::deltaTime();
  sinceLast_ += dt;
  watchRider();
  watchWalker();
  animate(dt);
}

void WaterEffects::inspect(eng::Inspector& in) const {
  in.field("splashes", splashes_);
  in.field("showing", static_cast<int>(live_.size()));
  in.field("lastSplash", lastAt_);
  in.field("ripples", ripples);
}

}  // namespace content
