#pragma once
// Moves its object a fixed step along its own forward axis per frame of scrolling.
#include "engine/behaviour.h"

class camerazoom : public eng::Behaviour {
 public:
  void everyFrame() override;
};
