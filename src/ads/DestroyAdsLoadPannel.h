#pragma once
// A brief ad-loading cover: removes its own object 0.3 seconds after it is shown.
#include "engine/behaviour.h"

class DestroyAdsLoadPannel : public eng::Behaviour {
 public:
  DestroyAdsLoadPannel();
  void whenEnabled() override;

 private:
  void removeCover();
};
