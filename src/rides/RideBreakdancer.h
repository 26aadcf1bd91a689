#pragma once
// Break dancer: a turntable with four crosses turning against it, and on each cross four
// gondolas that spin irregularly by three sines with phases and frequencies drawn at random
// when the ride is created.
#include <array>

#include "engine/behaviour.h"

class RideBreakdancer : public eng::Behaviour {
 public:
  static constexpr int kCrosses = 4;
  static constexpr int kGondolas = 16;  // four per cross

  void whenCreated() override;
  void whenStarted() override;
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  eng::Handle<eng::Object> teller;
  std::array<eng::Handle<eng::Object>, kCrosses> kreuze;
  std::array<eng::Handle<eng::Object>, kGondolas> gondeln;
  float teller_rotation = 0;
  float kreuz_rotation = 0;
  std::array<float, kGondolas> gondel_start_rot{};
  std::array<float, kGondolas> gondel_sin1{}, gondel_sin2{}, gondel_sin3{};
  std::array<float, kGondolas> gondel_add1{}, gondel_add2{}, gondel_add3{};
  bool ready_ = false;
};
