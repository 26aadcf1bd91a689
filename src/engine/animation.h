#pragma once
// Animation: controller and avatar assets, an animator with bool/int/float parameters and
// directly played states, and the humanoid IK goals that rigs set in the IK pass. Headless,
// the clips themselves are not evaluated: each frame the goals start again from "the
// animation's own" (weights 0), and whatever a rig sets in the IK pass is what is seen. Only
// animators whose goals were set since the last frame have anything to hand back, so the
// animation service looks at those alone.
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/behaviour.h"

namespace eng {

struct AnimController {
  std::string name;
};
struct Avatar {
  std::string name;
};

enum class Limb { LeftHand = 0, RightHand = 1, LeftFoot = 2, RightFoot = 3 };

struct IkGoal {
  float positionWeight = 0;
  float rotationWeight = 0;
  Vec3 position;
  Quat rotation;
  bool setThisFrame = false;  // a rig set it in this frame's IK pass
};

class Animator : public Behaviour {
 public:
  void whenEnabled() override;
  void whenDisabled() override;

  std::shared_ptr<const AnimController> controller;
  std::shared_ptr<const Avatar> avatar;

  void setBool(const std::string& name, bool v) { params_[name] = v; }
  void setInt(const std::string& name, int v) { params_[name] = v; }
  void setFloat(const std::string& name, float v) { params_[name] = v; }
  bool getBool(const std::string& name) const;
  int getInt(const std::string& name) const;
  float getFloat(const std::string& name) const;
  bool hasParam(const std::string& name) const { return params_.count(name) > 0; }

  void play(const std::string& state) {
    playedState = state;
    ++plays;
  }
  std::string playedState;
  int plays = 0;

  // IK, set by rigs during the IK pass.
  void setIkPositionWeight(Limb l, float w) { goal(l).positionWeight = w; }
  void setIkRotationWeight(Limb l, float w) { goal(l).rotationWeight = w; }
  void setIkPosition(Limb l, Vec3 p) { goal(l).position = p; }
  void setIkRotation(Limb l, Quat q) { goal(l).rotation = q; }
  void setLookAtWeight(float w) {
    lookAtWeight = w;
    touch();
  }
  void setBoneLocalRotation(const std::string& bone, Quat q) { boneRotations[bone] = q; }
  const IkGoal& ik(Limb l) const { return goals_[static_cast<int>(l)]; }
  float lookAtWeight = 0;
  std::map<std::string, Quat> boneRotations;

  // Called by the animation service before the IK pass: the clips own the goals again.
  void resetGoals();

 private:
  IkGoal& goal(Limb l) {
    touch();
    IkGoal& g = goals_[static_cast<int>(l)];
    g.setThisFrame = true;
    return g;
  }
  // Puts this animator on the service's list of goals to hand back at the next frame.
  void touch();
  bool touched_ = false;  // holds goals a rig set, to hand back at the next frame
  // On the service's list while enabled; a copy starts off it whatever the original was.
  struct Listed {
    bool on = false;
    Listed() = default;
    Listed(const Listed&) {}
    Listed& operator=(const Listed&) { return *this; }
  } listed_;
  std::map<std::string, std::variant<bool, int, float>> params_;
  IkGoal goals_[4];
};

}  // namespace eng
