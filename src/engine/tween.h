#pragma once
// Tweens: move or turn an object over a time with an easing curve, then call a named
// operation on a behaviour of the same object. Tweens run in the per-frame phase on scaled
// game time, so they halt while the game is paused; one made during a frame starts counting in
// the next, as delayed calls do. A tween waits while its object is inactive and ends with it.
// The last step lands exactly on the end, and moves keep their ends exactly, so a move and its
// opposite bring an object back to the very place it left. Changes made to the object by
// others while a tween runs (game code, a second tween) are kept and added to.
#include <map>
#include <string>
#include <variant>

#include "engine/object.h"

namespace eng {

enum class Ease {
  Linear,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseInCubic,
  EaseOutCubic,
  EaseInOutCubic,
  EaseInQuart,
  EaseOutQuart,
  EaseInOutQuart,
  EaseInQuint,
  EaseOutQuint,
  EaseInOutQuint,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseInExpo,
  EaseOutExpo,
  EaseInOutExpo,
  EaseInCirc,
  EaseOutCirc,
  EaseInOutCirc,
  EaseInBack,
  EaseOutBack,
  EaseInOutBack,
  EaseInBounce,
  EaseOutBounce,
  EaseInOutBounce,
  Spring
};
enum class Loop { None, Restart, PingPong };

// Eased fraction of t in [0, 1].
float ease(Ease e, float t);

struct TweenSettings {
  float time = 1;   // seconds of scaled game time per run
  float delay = 0;  // seconds before it starts
  Ease easing = Ease::EaseOutExpo;
  Loop loop = Loop::None;
  std::string onComplete;  // operation called on the object when a non-looping tween ends:
                           // every behaviour of the object that has it, an error line if none
};

// Each returns the tween's number, or 0 (with an error line) for a request that cannot run:
// amounts or times that are not numbers, or a looping tween without a time above zero.
// Restart loops jump back to the start for each run; ping-pong runs there and back.

// Moves `o` by `displacement` given in its own local axes (relative to where it is when the
// tween starts, after its delay).
int tweenMoveBy(Object& o, Vec3 displacement, const TweenSettings& settings);
// Turns `o` by Euler degrees about its local axes.
int tweenRotateBy(Object& o, Vec3 eulerDegrees, const TweenSettings& settings);
// Keyed arguments: "x"/"y"/"z" (amounts in full turns), "amount" (Vec3 of full turns),
// "time", "delay", "easeType" (Ease), "loopType" (Loop), "oncomplete" (text). Keys match
// without regard to case; an unknown key or a value of the wrong kind is an error line and is
// left out, the rest taking the TweenSettings defaults.
using TweenArg = std::variant<float, int, std::string, Ease, Loop, Vec3>;
int tweenRotateBy(Object& o, const std::map<std::string, TweenArg>& args);
void stopTweens(Object& o);
int runningTweens(const Object& o);

}  // namespace eng
