#pragma once
// The banner's placeholder, sized to the screen every frame: as wide as half the screen, and
// 32, 50 or 90 units high by the screen's density, as the network's banner will be.
#include "engine/behaviour.h"
#include "engine/ui.h"

class BannerResizeScript : public eng::Behaviour {
 public:
  eng::Handle<eng::Image> BannerImg;
  eng::Handle<eng::UiRect> imgRect;

  void whenStarted() override;
  void everyFrame() override { ChangeAdSizeWithRes(); }
  void ChangeAdSizeWithRes();

  // The placeholder's height for a density in dots per inch.
  static float heightFor(float dpi);

  void inspect(eng::Inspector& in) const override;
};
