#pragma once
// On a swing ride: fills its first seats with copies of the park's rider figures, once,
// before the ride's first frame.
#include <vector>

#include "engine/behaviour.h"

class SwingCharacterScript : public eng::Behaviour {
 public:
  std::vector<eng::Handle<eng::Object>> characterPositions;  // seats that move with the ride
  int TotalCharacters = 0;

  void whenStarted() override;
  void inspect(eng::Inspector& in) const override;
};
