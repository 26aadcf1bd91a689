#pragma once
// What the water shows of the swimmer: a splash where a rider off a slide lands and where the
// walker jumps or falls in, and rings of ripples round a swimmer. Watches the park manager's
// two figures from one object of the park ("WaterEffects"); every splash is an object of its
// own below it ("Splash<n>": a ring of foam that spreads and a crown of drops that rise and
// fall back) for about a second, and the ripples are the object "SwimRipples", active while
// the walker swims.
#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/character.h"
#include "engine/render.h"

namespace content {

class WaterEffects : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> ripples;  // "SwimRipples", with its rings as children

  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

  int splashes() const { return splashes_; }
  // Starts a splash on the water at `at` (its surface height taken from the water there).
  void splash(eng::Vec3 at);

 private:
  struct Drop {
    eng::Handle<eng::Object> object;
    eng::Vec3 from, velocity;
  };
  struct Splash {
    eng::Handle<eng::Object> root, ring;
    std::vector<Drop> drops;
    float age = 0;
  };
  void watchWalker();
  void watchRider();
  void animate(float dt);

  std::vector<Splash> live_;
  int splashes_ = 0;
  eng::Vec3 lastAt_;
  float sinceLast_ = 1e9f;  // seconds since the last splash started
  bool walkerSwam_ = false;
  float riderHeight_ = 0;
  bool riderFlying_ = false;
  float ripplePhase_ = 0;
};

// The ripples' object and the behaviour, under `parent`.
WaterEffects& addWaterEffects(eng::Object& parent);

}  // namespace content
