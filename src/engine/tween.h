#pragma once
// Tweens: move or turn an object over a time with an easing curve, then call a named
// operation on a behaviour of the same object. Tweens run in the per-frame phase on scaled
// game time, so they halt while the game is paused. A tween ends with its object.
#include <map>
#include <string>
#include <variant>

#include "engine/object.h"

namespace eng {

enum class Ease {
  Linear, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseInCubic, EaseOutCubic, EaseInOutCubic,
  EaseInQuart, EaseOutQuart, EaseInOutQuart, EaseInQuint, EaseOutQuint, EaseInOutQuint,
  EaseInSine, EaseOutSine, EaseInOutSine, EaseInExpo, EaseOutExpo, EaseInOutExpo,
  EaseInCirc, EaseOutCirc, EaseInOutCirc, EaseInBack, EaseOutBack, EaseInOutBack,
  EaseInBounce, EaseOutBounce, EaseInOutBounce, Spring
};
enum class Loop { None, Restart, PingPong };

// Eased fraction of t in [0, 1].
float ease(Ease e, float t);

struct TweenSpec {
  float time = 1;             // seconds of scaled game time per run
  float delay = 0;            // seconds before it starts
  Ease easing = Ease::EaseOutExpo;
  Loop loop = Loop::None;
  std::string onComplete;     // operation called on the object when a non-looping tween ends
};

// Moves `o` by `displacement` given in its own local axes (relative to where it is when the
// tween starts).
int tweenMoveBy(Object& o, Vec3 displacement, const TweenSpec& spec);
// Turns `o` by Euler degrees about its local axes.
int tweenRotateBy(Object& o, Vec3 eulerDegrees, const TweenSpec& spec);
// Keyed arguments: "x"/"y"/"z" (amounts in full turns), "amount" (Vec3 of full turns),
// "time", "delay", "easeType" (Ease), "loopType" (Loop), "oncomplete" (text).
using TweenArg = std::variant<float, int, std::string, Ease, Loop, Vec3>;
int tweenRotateBy(Object& o, const std::map<std::string, TweenArg>& args);
void stopTweens(Object& o);
int runningTweens(const Object& o);
// Makes the engine's tween service if it is not there yet. Facilities whose steps call game
// code that may start the first tween of a run make it beforehand, at a quiet moment.
void prepareTweens(Engine& e);

}  // namespace eng
