#include "engine/input.h"

#include <map>
#include <set>

#include "engine/engine.h"

namespace eng {

namespace {
class InputService : public Service {
 public:
  std::map<std::string, float, std::less<>> axes, virtualAxes;
  std::set<std::string, std::less<>> held, down, downNext;
  // Keys pressed between frames count as gone down in the frame that follows.
  void frameBegins() override {
    down.swap(downNext);
    downNext.clear();
  }
};
InputService& svc() { return Engine::current().service<InputService>(); }
}  // namespace

Input& input() {
  static Input i;
  return i;
}

float Input::axis(const std::string& name) const {
  auto& s = svc();
  auto it = s.axes.find(name);
  return it == s.axes.end() ? 0.0f : it->second;
}
float Input::virtualAxis(const std::string& name) const {
  auto& s = svc();
  auto it = s.virtualAxes.find(name);
  return it == s.virtualAxes.end() ? axis(name) : it->second;
}
bool Input::held(const std::string& key) const { return svc().held.count(key) > 0; }
bool Input::wentDown(const std::string& key) const { return svc().down.count(key) > 0; }
void Input::setAxis(const std::string& name, float v) { svc().axes[name] = v; }
void Input::setVirtualAxis(const std::string& name, float v) { svc().virtualAxes[name] = v; }
void Input::press(const std::string& key) {
  svc().held.insert(key);
  svc().downNext.insert(key);
}
void Input::release(const std::string& key) { svc().held.erase(key); }
void Input::clear() {
  auto& s = svc();
  s.axes.clear();
  s.virtualAxes.clear();
  s.held.clear();
  s.down.clear();
  s.downNext.clear();
}

}  // namespace eng
