#include "engine/animation.h"

#include "engine/engine.h"

namespace eng {

namespace {
// Hands the goals that rigs set back to the clips before the IK pass of the frame. An
// animator no rig touched still holds the clips' goals, so it is not visited.
class AnimationService : public Service {
 public:
  AnimationService() {
    touched.reserve(16);
    handing.reserve(16);
  }
  std::vector<Animator*> touched;
  std::vector<Animator*> handing;
  void animate() override {
    // A reset can not touch again, but swap anyway so the list is never walked while it grows.
    handing.swap(touched);
    for (Animator* a : handing) a->resetGoals();
    handing.clear();
  }
};
}  // namespace

void Animator::touch() {
  if (touched_) return;
  touched_ = true;
  if (listed_.on) engine().service<AnimationService>().touched.push_back(this);
}

// A disabled animator is left as it stands (the service never sees it); it hands its goals
// back in the first frame after it comes back.
void Animator::whenEnabled() {
  listed_.on = true;
  if (touched_) engine().service<AnimationService>().touched.push_back(this);
}

void Animator::whenDisabled() {
  listed_.on = false;
  if (touched_) std::erase(engine().service<AnimationService>().touched, this);
}

bool Animator::getBool(const std::string& name) const {
  auto it = params_.find(name);
  if (it == params_.end()) return false;
  if (auto* b = std::get_if<bool>(&it->second)) return *b;
  return false;
}
int Animator::getInt(const std::string& name) const {
  auto it = params_.find(name);
  if (it == params_.end()) return 0;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return 0;
}
float Animator::getFloat(const std::string& name) const {
  auto it = params_.find(name);
  if (it == params_.end()) return 0;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return 0;
}

void Animator::resetGoals() {
  for (auto& g : goals_) g = IkGoal{};
  lookAtWeight = 0;
  touched_ = false;
}

}  // namespace eng
