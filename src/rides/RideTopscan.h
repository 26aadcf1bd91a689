#pragma once
// Top scan: a turning main arm with a turning star at its end, whose six gondolas rock each
// at its own offset. All pieces are set in the scene.
#include <vector>

#include "engine/behaviour.h"

class RideTopscan : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> arm;
  eng::Handle<eng::Object> kreuz;
  std::vector<eng::Handle<eng::Object>> gondeln;  // at least 6

  void whenCreated() override;
  void whenStarted() override;
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  float arm_rot = 0;
  float kreuz_rot = 0;
  float gondel_sin = 0;
  bool ready_ = false;
};
