#pragma once
// Octopus: a turning hub whose four arms rise and sink in opposite pairs, with a turning
// gondola cross at the end of each. All pieces are set in the scene.
#include <vector>

#include "engine/behaviour.h"

class RideOctopus : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> dreharm;
  std::vector<eng::Handle<eng::Object>> arm;    // at least 4
  std::vector<eng::Handle<eng::Object>> kreuz;  // at least 4

  void whenCreated() override;
  void whenStarted() override;
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  float dreharm_rot = 0;
  float arm_rot = 0;
  float kreuz_rot = 0;
  float arm_sin = 0;
  bool ready_ = false;
};
