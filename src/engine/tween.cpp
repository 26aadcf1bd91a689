#include "engine/tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/tween_bench.h"

namespace eng {

// ---------------------------------------------------------------- easing

namespace {

float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float ease(Ease e, float t) {
  // Every curve starts at exactly 0 and ends at exactly 1, whatever its formula rounds to.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  constexpr float kBack = 1.70158f;
  constexpr float kBackInOut = kBack * 1.525f;
  switch (e) {
    case Ease::Linear: return t;
    case Ease::EaseInQuad: return t * t;
    case Ease::EaseOutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::EaseInCubic: return t * t * t;
    case Ease::EaseOutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::EaseInOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::EaseInQuart: return t * t * t * t;
    case Ease::EaseOutQuart: return 1 - std::pow(1 - t, 4.0f);
    case Ease::EaseInOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    case Ease::EaseInQuint: return t * t * t * t * t;
    case Ease::EaseOutQuint: return 1 - std::pow(1 - t, 5.0f);
    case Ease::EaseInOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
    case Ease::EaseInSine: return 1 - std::cos(t * kPi / 2);
    case Ease::EaseOutSine: return std::sin(t * kPi / 2);
    case Ease::EaseInOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::EaseInExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::EaseOutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::EaseInOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::EaseInCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::EaseOutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::EaseInOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
    case Ease::EaseInBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::EaseOutBack: {
      float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::EaseInOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::EaseInBounce: return 1 - outBounce(1 - t);
    case Ease::EaseOutBounce: return outBounce(t);
    case Ease::EaseInOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    case Ease::Spring:
      return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
  }
  return t;
}

// ---------------------------------------------------------------- the service

namespace {

struct DVec {
  double x = 0, y = 0, z = 0;
};
DVec widen(Vec3 v) { return {v.x, v.y, v.z}; }

bool sameQuat(const Quat& a, const Quat& b) { return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z; }

struct Tween {
  int id;
  Handle<Object> target;
  bool turn;    // turns by Euler degrees, else moves by a local displacement
  Vec3 amount;  // the displacement in the object's own axes, or the Euler degrees
  TweenSettings plan;
  uint64_t madeInFrame;
  double waited = 0;   // of the delay
  double elapsed = 0;  // in the current run
  bool started = false;
  bool backwards = false;  // ping-pong: on the way back
  bool done = false;
  float applied = 0;  // eased fraction the object stands at
  // Moves: where the run began, kept in double so a move and its opposite land exactly back,
  // and the displacement in the parent's space.
  DVec base;
  Vec3 shift;
  Vec3 written;  // position this tween left the object at: anything else means someone else moved it
  // Turns:
  Quat startRot;
  Quat writtenRot;
};

// Where a finished move left an object, exactly: the next move from there starts from this
// instead of the rounded position.
struct Landing {
  Handle<Object> target;
  Vec3 at;
  DVec exact;
};

class TweenService : public Service {
 public:
  TweenService() {
    tweens_.reserve(32);
    completions_.reserve(8);
  }

  int add(Object& o, bool turn, Vec3 amount, const TweenSettings& plan) {
    Tween t{};
    t.id = ++lastId_;
    t.target = Handle<Object>(o);
    t.turn = turn;
    t.amount = amount;
    t.plan = plan;
    t.madeInFrame = Engine::current().clock.frame;
    tweens_.push_back(t);
    return t.id;
  }

  void stop(const Object& o) {
    for (Tween& t : tweens_)
      if (t.target.get() == &o) t.done = true;
  }

  std::vector<TweenNow> now() const {
    std::vector<TweenNow> out;
    for (const Tween& t : tweens_) {
      Object* o = t.target.get();
      if (t.done || !t.started || !o || o->doomed() || !o->activeInHierarchy()) continue;
      out.push_back({o, t.turn, t.amount, t.plan.time, t.plan.easing, t.plan.loop, t.elapsed, t.backwards, t.startRot,
                     {t.base.x, t.base.y, t.base.z}, t.shift});
    }
    return out;
  }

  int running(const Object& o) const {
    int n = 0;
    for (const Tween& t : tweens_)
      if (!t.done && t.target.get() == &o) ++n;
    return n;
  }

  void frame() override {
    const Engine& e = Engine::current();
    double dt = deltaTime();
    completions_.clear();
    // Completions run after the loop: they may start tweens (which wait for the next frame)
    // or stop them.
    for (size_t i = 0; i < tweens_.size(); ++i) {
      Tween& t = tweens_[i];
      if (t.done) continue;
      Object* o = t.target.get();
      if (!o || o->doomed()) {
        t.done = true;
        continue;
      }
      // A tween made during this frame starts counting in the next, as delayed calls do.
      if (t.madeInFrame == e.clock.frame || !o->activeInHierarchy()) continue;
      advance(t, *o, dt);
      if (t.done && !t.plan.onComplete.empty()) completions_.push_back({t.target, t.plan.onComplete});
    }
    for (auto& [target, name] : completions_)
      if (Object* o = target.get()) complete(*o, name);
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
  }

  void sceneUnloaded() override { landings_.clear(); }

 private:
  void begin(Tween& t, Object& o) {
    t.started = true;
    if (t.turn) {
      t.startRot = o.localRotation;
      t.writtenRot = o.localRotation;
      return;
    }
    t.shift = o.localRotation * t.amount;
    t.written = o.localPosition;
    t.base = widen(o.localPosition);
    for (const Landing& l : landings_)
      if (l.target.get() == &o && l.at == o.localPosition) t.base = l.exact;
  }

  void advance(Tween& t, Object& o, double dt) {
    if (!t.started) {
      t.waited += dt;
      if (t.waited + kTimeEps < t.plan.delay) return;
      dt = t.waited - t.plan.delay;  // the rest of the frame counts towards the run
      begin(t, o);
    }
    double time = t.plan.time;
    t.elapsed += dt;
    if (t.elapsed + kTimeEps < time) {
      float u = static_cast<float>(t.elapsed / time);
      place(t, o, ease(t.plan.easing, t.backwards ? 1 - u : u));
      return;
    }
    switch (t.plan.loop) {
      case Loop::None:
        place(t, o, 1.0f);
        land(t, o);
        t.done = true;
        return;
      case Loop::Restart: t.elapsed = std::max(0.0, std::fmod(t.elapsed + kTimeEps, time) - kTimeEps); break;
      case Loop::PingPong: {
        double runs = std::floor((t.elapsed + kTimeEps) / time);
        t.elapsed = std::max(0.0, t.elapsed - runs * time);
        if (std::fmod(runs, 2.0) != 0) t.backwards = !t.backwards;
        break;
      }
    }
    float u = static_cast<float>(t.elapsed / time);
    place(t, o, ease(t.plan.easing, t.backwards ? 1 - u : u));
  }

  // Puts the object at eased fraction f of the run. When something else moved it since the
  // last step (another tween, game code), only this tween's share of the change is added, and
  // the run's start is taken again from there so the other change is kept from then on.
  void place(Tween& t, Object& o, float f) {
    if (t.turn) {
      if (sameQuat(o.localRotation, t.writtenRot)) {
        o.localRotation = (t.startRot * Quat::euler(t.amount * f)).normalized();
      } else {
        o.localRotation = (o.localRotation * Quat::euler(t.amount * (f - t.applied))).normalized();
        t.startRot = (o.localRotation * Quat::euler(t.amount * f).inverse()).normalized();
      }
      t.writtenRot = o.localRotation;
    } else {
      if (o.localPosition == t.written) {
        o.localPosition = {static_cast<float>(t.base.x + static_cast<double>(t.shift.x) * f),
                           static_cast<float>(t.base.y + static_cast<double>(t.shift.y) * f),
                           static_cast<float>(t.base.z + static_cast<double>(t.shift.z) * f)};
      } else {
        o.localPosition += t.shift * (f - t.applied);
        t.base = {o.localPosition->x - static_cast<double>(t.shift.x) * f,
                  o.localPosition->y - static_cast<double>(t.shift.y) * f,
                  o.localPosition->z - static_cast<double>(t.shift.z) * f};
      }
      t.written = o.localPosition;
    }
    t.applied = f;
  }

  void land(const Tween& t, Object& o) {
    if (t.turn) return;
    DVec exact{t.base.x + t.shift.x, t.base.y + t.shift.y, t.base.z + t.shift.z};
    std::erase_if(landings_, [&](const Landing& l) { return !l.target || l.target.get() == &o; });
    if (o.localPosition == t.written) landings_.push_back({t.target, o.localPosition, exact});
  }

  void complete(Object& o, const std::string& name) {
    bool heard = false;
    // Index loop: an operation may add components to the object.
    for (size_t i = 0; i < o.components().size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(o.components()[i].get());
      if (b && !b->doomed() && b->hasOp(name)) {
        heard = true;
        b->call(name);
      }
    }
    if (!heard)
      log::platformError("tween on \"" + o.name + "\" finished, but no behaviour of it has an operation named \"" +
                         name + "\"");
  }

  std::vector<Tween> tweens_;
  std::vector<std::pair<Handle<Object>, std::string>> completions_;
  std::vector<Landing> landings_;
  int lastId_ = 0;
};

TweenService& service() { return Engine::current().service<TweenService>(); }

// Checks a request; returns 0 when it cannot run, after saying why.
int start(Object& o, bool turn, Vec3 amount, TweenSettings plan) {
  const char* what = turn ? "turn" : "move";
  std::string who = std::string(what) + " tween on \"" + o.name + "\"";
  if (!isFinite(amount)) {
    log::platformError(who + ": the amount is not a number; nothing moves");
    return 0;
  }
  if (!std::isfinite(plan.time) || !std::isfinite(plan.delay)) {
    log::platformError(who + ": the time or delay is not a number; nothing moves");
    return 0;
  }
  if (plan.loop != Loop::None && !(plan.time > 0)) {
    log::platformError(who + ": a looping tween needs a time above zero; nothing moves");
    return 0;
  }
  if (plan.time < 0) {
    log::platformError(who + ": a negative time, taken as 0");
    plan.time = 0;
  }
  if (plan.delay < 0) {
    log::platformError(who + ": a negative delay, taken as 0");
    plan.delay = 0;
  }
  return service().add(o, turn, amount, plan);
}

std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int tweenMoveBy(Object& o, Vec3 displacement, const TweenSettings& plan) { return start(o, false, displacement, plan); }

int tweenRotateBy(Object& o, Vec3 eulerDegrees, const TweenSettings& plan) {
  return start(o, true, eulerDegrees, plan);
}

int tweenRotateBy(Object& o, const std::map<std::string, TweenArg>& args) {
  Vec3 turns;
  TweenSettings plan;
  std::string who = "turn tween on \"" + o.name + "\"";
  auto wrongType = [&](const std::string& key, const char* wanted) {
    log::platformError(who + ": the argument \"" + key + "\" should be " + wanted + "; it is left out");
  };
  auto number = [](const TweenArg& v, float& out) {
    if (auto* f = std::get_if<float>(&v)) {
      out = *f;
      return true;
    }
    if (auto* i = std::get_if<int>(&v)) {
      out = static_cast<float>(*i);
      return true;
    }
    return false;
  };
  // Keys are matched without regard to case; "amount" sorts before the axes, so a single axis
  // given beside it overrides that axis.
  for (const auto& [key, value] : args) {
    std::string k = lowered(key);
    float f = 0;
    if (k == "x" || k == "y" || k == "z") {
      if (!number(value, f)) {
        wrongType(key, "a number of full turns");
        continue;
      }
      (k == "x" ? turns.x : k == "y" ? turns.y : turns.z) = f;
    } else if (k == "amount") {
      if (auto* v = std::get_if<Vec3>(&value))
        turns = *v;
      else
        wrongType(key, "a vector of full turns");
    } else if (k == "time" || k == "delay") {
      if (number(value, f))
        (k == "time" ? plan.time : plan.delay) = f;
      else
        wrongType(key, "a number of seconds");
    } else if (k == "easetype") {
      if (auto* v = std::get_if<Ease>(&value))
        plan.easing = *v;
      else
        wrongType(key, "an easing curve");
    } else if (k == "looptype") {
      if (auto* v = std::get_if<Loop>(&value))
        plan.loop = *v;
      else
        wrongType(key, "a loop mode");
    } else if (k == "oncomplete") {
      if (auto* v = std::get_if<std::string>(&value))
        plan.onComplete = *v;
      else
        wrongType(key, "an operation name");
    } else {
      log::platformError(who + ": unknown argument \"" + key + "\" is left out");
    }
  }
  return tweenRotateBy(o, turns * 360.0f, plan);
}

void stopTweens(Object& o) { service().stop(o); }

int runningTweens(const Object& o) { return service().running(o); }

std::vector<TweenNow> tweensNow() { return service().now(); }

}  // namespace eng
