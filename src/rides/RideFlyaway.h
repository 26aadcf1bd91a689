#pragma once
// Fly away: a boom that rises to 75 degrees and lowers again in a four-state cycle, with a
// turning wheel at its end whose 18 gondolas stay level against the boom.
#include <array>

#include "engine/behaviour.h"

class RideFlyaway : public eng::Behaviour {
 public:
  static constexpr int kGondolas = 18;

  void whenCreated() override;
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  eng::Handle<eng::Object> arm;
  eng::Handle<eng::Object> teller;
  std::array<eng::Handle<eng::Object>, kGondolas> gondeln;
  float arm_rot = 0;
  float teller_rot = 0;
  float gondel_rot = 0;
  int32_t arm_mode = 0;  // 0 down, 1 rising, 2 up, 3 lowering
  float arm_timer = 0;   // seconds
  bool ready_ = false;
};
