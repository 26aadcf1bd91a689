#pragma once
// Keeps its object's forward axis pointed at the park's display figure, whichever figure that
// is at each frame (an inactive one is still looked at where it stands).
#include "engine/behaviour.h"

class SimpleLookAt : public eng::Behaviour {
 public:
  void everyFrame() override;
};
