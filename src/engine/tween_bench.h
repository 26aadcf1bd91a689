#pragma once
// What the benchmarks measure the tweens against; no game code includes this.
#include <vector>

#include "engine/tween.h"

namespace eng {

// A tween of the current engine that is running (started, not done, its object live), as
// plain numbers: a floor can move the same objects the same way without the service.
struct TweenNow {
  Object* target = nullptr;
  bool turn = false;  // turns by Euler degrees from startRot, else moves from base by shift
  Vec3 amount;
  double time = 1;
  Ease easing = Ease::Linear;
  Loop loop = Loop::None;
  double elapsed = 0;
  bool backwards = false;
  Quat startRot;
  double base[3] = {0, 0, 0};
  Vec3 shift;
};
std::vector<TweenNow> tweensNow();

}  // namespace eng
