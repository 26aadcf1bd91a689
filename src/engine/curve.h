#pragma once
// A curve of a value over time: keys joined by straight lines, flat before the first key and
// after the last. An empty curve is 0 everywhere.
#include <vector>

namespace eng {

struct CurveKey {
  float time;
  float value;
};

struct Curve {
  std::vector<CurveKey> keys;  // in rising time
  float evaluate(float t) const;
  static Curve constant(float v) { return Curve{{{0, v}}}; }
};

}  // namespace eng
