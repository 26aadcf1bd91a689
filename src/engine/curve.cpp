/*
 * Finds the first key at or after t by a forward scan, which relies on rising times, and
 * interpolates from the key before.
 */
#include "engine/curve.h"

#include <cstddef>

namespace eng {

float Curve::evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      // Keys (0, 0) and (2, 10) at t = 0.5 give 10 * 0.5 / 2 = 2.5.
      return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
    }
  }
  return keys.back().value;
}

}  // namespace eng
