#pragma once
// Keyboard locomotion of a humanoid figure with a physics body: W and S walk (Left Shift runs),
// A and D turn, E and Q strafe while standing, Space jumps; the animation controller hears
// the same through its parameters.
#include "engine/behaviour.h"

namespace eng {
class Animator;
class Body;
}  // namespace eng

class charactermove : public eng::Behaviour {
 public:
  void whenStarted() override;
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  bool groundTest() const;

  eng::Handle<eng::Animator> anim;
  eng::Handle<eng::Body> rigid;
  eng::Handle<eng::Object> trans;
  float jumpforce = 0;
  bool gr = false;
};
