#pragma once
// The one seeded generator of a run, so that every run can be repeated exactly.
#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t next();
  // Uniform in the closed range [a, b].
  float range(float a, float b);
  // Uniform integer in the half-open range [a, b); a when b <= a.
  int range(int a, int b);

 private:
  uint64_t s_[4];
};

// The generator of the current engine.
Random& random();

}  // namespace eng
