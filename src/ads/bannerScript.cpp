/*
 * Offers one named operation that deactivates the banner image, or logs an error if it is missing.
 */
#include "ads/bannerScript.h"

#include "engine/log.h"

bannerScript::bannerScript() { op("HideBannerImage", &bannerScript::HideBannerImage); }

void bannerScript::HideBannerImage() {
  if (eng::Object* image = bannerImage.get())
    image->setActive(false);
  else
    eng::log::error("bannerScript: its bannerImage is missing");
}
