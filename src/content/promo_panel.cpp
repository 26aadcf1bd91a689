// The cross-promotion panel "PromoPanel" (SelfCrossPromotionHandler on "SelfCrossPromotion"),
// shown when its scene opens.
// Buttons: "PromoPlayButton", "PromoOkButton" (both open the chosen app's store page),
//   "ClosePromoButton" (closes the panel; hidden when the game would promote itself).
// Labels: "PromoTitleText". Images: "PromoImage" (the chosen app's icon).
#include "content/builders.h"
#include "content/promo_settings.h"
#include "menus/store_links.h"
#include "promo/SelfCrossPromotionHandler.h"

namespace content {

std::string& promoDescriptorUrl() {
  static std::string url = kDefaultPromoUrl;
  return url;
}

eng::Object& promoPanel(eng::Engine& e, eng::Object& canvas) {
  eng::Object& panel = uiPanel(e, "PromoPanel", canvas, 0, 0, 720, 520);
  uiLabel(e, "PromoTitleText", panel, 0, 210, 600, 60, "More fun from us");
  eng::Image& picture = uiImage(e, "PromoImage", panel, 0, 40, 256, 256);
  eng::Button& playButton = uiButton(e, "PromoPlayButton", panel, -150, -180, 220, 80, "Play now");
  eng::Button& okButton = uiButton(e, "PromoOkButton", panel, 150, -180, 220, 80, "Get it");
  eng::Button& close = uiCloseButton(e, "ClosePromoButton", panel, 310, 210, "X");

  auto& promo = e.create("SelfCrossPromotion", &panel).add<SelfCrossPromotionHandler>();
  promo.configFileUrl = promoDescriptorUrl();
  promo.storeUrl = std::string(menus::store_links::kStoreHost);
  promo.PromoImage = &picture;
  promo.PlayBtn = &playButton;
  promo.OkBtn = &okButton;
  promo.closeBtn = close.object().handle();
  return panel;
}

}  // namespace content
