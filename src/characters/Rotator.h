#pragma once
// Turns its object about the vertical axis by a curve-shaped amount every frame. The turn is
// per frame, not per second, so it grows with the frame rate; and since only the curve's clock
// halts in a pause, it keeps turning then unless the curve is 0 there.
#include "engine/behaviour.h"
#include "engine/curve.h"

class Rotator : public eng::Behaviour {
 public:
  eng::Curve curve;
  float speed = 0;  // degrees per frame per unit of curve value

  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;

 private:
  float time = 0;
};
