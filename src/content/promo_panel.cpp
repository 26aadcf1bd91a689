// The cross-promotion panel "PromoPanel" (SelfCrossPromotionHandler on "SelfCrossPromotion"),
// shown when its scene opens.
// Buttons: "PromoPlayButton", "PromoOkButton" (both open the chosen app's store page),
//   "ClosePromoButton" (closes the panel; hidden when the game would promote itself).
// Labels: "PromoTitleText". Images: "PromoImage" (the chosen app's icon).
#include "content/builders.h"
#include "content/pictures.h"
#include "content/promo_settings.h"
#include "menus/store_links.h"
#include "promo/SelfCrossPromotionHandler.h"

namespace content {

std::string& promoDescriptorUrl() {
  static std::string url = kDefaultPromoUrl;
  return url;
}

eng::Object& promoPanel(eng::Engine& e, eng::Object& canvas) {
  // A card beside the menu's buttons (on the right, or below them on a tall screen), so the menu
  // stays usable while it shows.
  // Its top stays below the title's text and its bottom above the row of small buttons, so on a
  // squarer screen it covers neither.
  eng::Object& panel = uiPanel(e, "PromoPanel", canvas, 515, 16, 220, 376);
  pin(panel, eng::UiAnchor::right());
  inPortrait(panel, eng::UiAnchor::centre(), 0, -240);
  uiLabel(e, "PromoTitleText", panel, -28, 150, 150, 46, "More fun from us");
  eng::Image& picture = uiImage(e, "PromoImage", panel, 0, 36, 150, 150);
  // Until a list brings an app's icon, the slot shows a drawn card rather than a blank square.
  picture.picture = promoPlaceholderPicture();
  eng::Button& playButton = uiButton(e, "PromoPlayButton", panel, 0, -82, 180, 56, "Play now");
  eng::Button& okButton = uiButton(e, "PromoOkButton", panel, 0, -148, 180, 56, "Get it");
  eng::Button& close = uiButton(e, "ClosePromoButton", panel, 80, 155, 48, 48, "X");
  close.onPressCode.push_back([target = panel.handle()] {
    if (eng::Object* p = target.get()) p->setActive(false);
  });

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
