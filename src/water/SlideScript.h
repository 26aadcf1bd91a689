#pragma once
// The ride of a tube copy down a slide: seats the display figure by family, steers sideways,
// collects the slide's coins and, at the slide end, flings the figure into the pool in slow
// motion before the walking character takes over.
#include <string_view>

#include "characters/SmoothFollow.h"
#include "engine/behaviour.h"
#include "engine/physics.h"

class SlideScript : public eng::Behaviour {
 public:
  using Obj = eng::Handle<eng::Object>;

  SlideScript();

  Obj PlayerPos;                 // seat for character indices 3 ... 6
  Obj KidPos;                    // seat for character indices 0 ... 2
  Obj TubeController;            // the part of the tube that steering shifts sideways
  eng::Handle<SmoothFollow> sm;  // the scene's chase camera, on slide 2

  void whenEnabled() override;
  void everyFrame() override;
  void zoneEntered(eng::Object& other) override;
  void StartSliding();

  // The uniform scale of the display figure of `character` in the tube copy named `copyName`.
  static float figureScale(std::string_view copyName, int character);

  // The coin's return after a pickup (coins::comeBack).
  static eng::Sequence ActiveCointAgain(Obj obj, Obj coinParti);

  void inspect(eng::Inspector& in) const override;

 private:
  void reachSlideEnd();

  eng::Handle<eng::Body> rb;
  bool Exit = false;
  Obj character;
};
