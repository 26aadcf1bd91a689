#pragma once
// Turns its object about its own vertical axis with A and D and with the pointer's sideways
// motion; only the pointer's direction counts, not how far it moved.
#include "engine/behaviour.h"

class camerarotate : public eng::Behaviour {
 public:
  void everyFrame() override;
};
