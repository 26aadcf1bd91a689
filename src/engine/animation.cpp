#include "engine/animation.h"

#include "engine/engine.h"

namespace eng {

namespace {
// Hands the goals of every live animator back to the clips before the IK pass of the frame.
class AnimationService : public Service {
 public:
  std::vector<Animator*> live;
  void animate() override {
    for (Animator* a : live) a->resetGoals();
  }
};
}  // namespace

void Animator::whenEnabled() { engine().service<AnimationService>().live.push_back(this); }
void Animator::whenDisabled() { std::erase(engine().service<AnimationService>().live, this); }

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
}

}  // namespace eng
