#pragma once
// Hides the banner's placeholder image.
#include "engine/behaviour.h"

class bannerScript : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> bannerImage;
  bannerScript();
  void HideBannerImage();
};
