#include "engine/input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "engine/engine.h"

namespace eng {

namespace {
class InputService : public Service {
 public:
  std::map<std::string, float, std::less<>> axes, virtualAxes, nudges, nudgesNext;
  std::set<std::string, std::less<>> held, down, downNext, tapped, tappedNext;
  // Keys pressed between frames count as gone down in the frame that follows; nudges likewise
  // belong to the frame that follows.
  void frameBegins() override {
    down.swap(downNext);
    downNext.clear();
    nudges.swap(nudgesNext);
    nudgesNext.clear();
    // Keys in tapped have had their frame, so they are let go before the swap brings in the new
    // taps. Swapping first would release a new tap at the start of the very frame it should be
    // held for.
    for (const std::string& k : tapped) held.erase(k);
    tapped.swap(tappedNext);
    tappedNext.clear();
  }
};

struct KeyAxis {
  std::string_view axis, negative, negative2, positive, positive2;
};
constexpr KeyAxis kKeyAxes[] = {{"Horizontal", "A", "Left", "D", "Right"}, {"Vertical", "S", "Down", "W", "Up"}};

float fromKeys(const InputService& s, std::string_view axis) {
  for (const KeyAxis& k : kKeyAxes)
    if (k.axis == axis) {
      auto on = [&](std::string_view key) { return s.held.find(key) != s.held.end(); };
      return (on(k.positive) || on(k.positive2) ? 1.0f : 0.0f) - (on(k.negative) || on(k.negative2) ? 1.0f : 0.0f);
    }
  return 0;
}
InputService& svc() { return Engine::current().service<InputService>(); }

// The pointer's and the wheel's axes are amounts moved in a frame; every other axis is a stick,
// a pedal or a button, whose range is -1 to 1 however far a caller pushed it.
bool isStickAxis(std::string_view name) {
  return name != "Mouse X" && name != "Mouse Y" && name != "Mouse ScrollWheel";
}
float inRange(std::string_view name, float v) {
  if (std::isnan(v)) return 0;
  return isStickAxis(name) ? std::clamp(v, -1.0f, 1.0f) : v;
}
}  // namespace

Input& input() {
  static Input i;
  return i;
}

float Input::axis(const std::string& name) const {
  auto& s = svc();
  auto it = s.axes.find(name);
  float v = it == s.axes.end() ? 0.0f : it->second;
  if (auto n = s.nudges.find(name); n != s.nudges.end()) v += n->second;
  v = inRange(name, v);
  const float keys = fromKeys(s, name);
  return std::fabs(keys) > std::fabs(v) ? keys : v;
}
float Input::virtualAxis(const std::string& name) const {
  auto& s = svc();
  const float direct = axis(name);
  auto it = s.virtualAxes.find(name);
  if (it == s.virtualAxes.end()) return direct;
  const float control = inRange(name, it->second);
  // The on-screen control and the keyboard both steer: the one pushed further wins.
  return std::fabs(direct) > std::fabs(control) ? direct : control;
}
bool Input::held(const std::string& key) const { return svc().held.count(key) > 0; }
bool Input::wentDown(const std::string& key) const { return svc().down.count(key) > 0; }
void Input::setAxis(const std::string& name, float v) { svc().axes[name] = v; }
void Input::setVirtualAxis(const std::string& name, float v) { svc().virtualAxes[name] = v; }
void Input::nudgeAxis(const std::string& name, float v) { svc().nudgesNext[name] += v; }
void Input::press(const std::string& key) {
  auto& s = svc();
  s.held.insert(key);
  s.downNext.insert(key);
  // A press holds the key on: a tap still pending lets go of it no longer.
  s.tapped.erase(key);
  s.tappedNext.erase(key);
}
void Input::release(const std::string& key) {
  svc().held.erase(key);
  svc().tapped.erase(key);
  svc().tappedNext.erase(key);
}
void Input::tap(const std::string& key) {
  press(key);
  svc().tappedNext.insert(key);
}
void Input::clear() {
  auto& s = svc();
  s.axes.clear();
  s.virtualAxes.clear();
  s.held.clear();
  s.down.clear();
  s.downNext.clear();
  s.nudges.clear();
  s.nudgesNext.clear();
  s.tapped.clear();
  s.tappedNext.clear();
}

bool isKeyName(std::string_view key) {
  if (key.size() == 1) return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
  static constexpr std::string_view kNamed[] = {"Space",     "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl",
                                                "Left Alt",  "Right Alt",  "Return",      "Escape",    "Tab",
                                                "Backspace", "Left",       "Right",       "Up",        "Down"};
  for (std::string_view n : kNamed)
    if (n == key) return true;
  return false;
}

}  // namespace eng
