// The coin store panel "StorePanel" (WatchVideoStore), inactive until a screen opens it. With
// n = 1 … 4 the slot:
// Buttons: "WatchVideoButton<n>" (checks the network, then shows the slot's video),
//   "CloseStoreButton"; in the no-connection panel "StoreErrorPanel": "CloseStoreErrorButton".
// Labels: "StoreTitleText", "StoreCoinText" (the coins), per slot "WatchCountText<n>" (videos
//   finished), "WatchTargetText<n>" (" / " and the target), "RewardText<n>" (coins it pays),
//   "StoreErrorText", "StoreShortText" (how many coins a purchase just lacked).
#include <array>
#include <string>

#include "content/builders.h"
#include "content/coin_feedback.h"
#include "content/prices.h"
#include "menus/WatchVideoStore.h"

namespace content {

eng::Object& coinStorePanel(eng::Engine& e, eng::Object& canvas) {
  eng::Object& panel = asScreen(uiPanel(e, "StorePanel", canvas, 0, 0, 1000, 600));
  uiLabel(e, "StoreTitleText", panel, 0, 250, 700, 60, "Get more coins");
  uiCoinIcon(e, "StoreCoinIcon", panel, -420, 250, 48, 48);
  eng::Label& coins = uiLabel(e, "StoreCoinText", panel, -330, 250, 140, 48, "");
  coins.object().add<CoinCounter>();
  // Opened because coins were short, the store says how many.
  uiLabel(e, "StoreShortText", panel, 0, 200, 700, 36, "").object().add<CoinShortNotice>().object().get<eng::Label>()->color =
      kShortRed;

  auto& shop = e.create("WatchVideoStore", &panel).add<WatchVideoStore>();
  for (size_t i = 0; i < prices::kStoreSlots.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const float x = -360.0f + 240.0f * static_cast<float>(i);
    eng::Object& slot = uiPanel(e, "StoreSlot" + n, panel, x, 0, 220, 360);
    uiLabel(e, "RewardCaptionText" + n, slot, 0, 140, 200, 40, "Coins");
    eng::Label& rewardLabel = uiLabel(e, "RewardText" + n, slot, 0, 90, 200, 60, "");
    eng::Label& count = uiLabel(e, "WatchCountText" + n, slot, -30, 10, 60, 50, "");
    eng::Label& target = uiLabel(e, "WatchTargetText" + n, slot, 30, 10, 80, 50, "");
    eng::Button& watch = uiButton(e, "WatchVideoButton" + n, slot, 0, -110, 190, 90, "Watch video");
    watch.bind(shop, "BtnClick", static_cast<int>(i + 1));
    watch.bind(shop, "ShowRewardedAd", static_cast<int>(i + 1));
    shop.numberOfvideo.push_back(prices::kStoreSlots[i].videos);
    shop.reward.push_back(prices::kStoreSlots[i].coins);
    shop.watchvideoCount.push_back(&count);
    shop.TotalWatchVideoText.push_back(&target);
    shop.rewardText.push_back(&rewardLabel);
  }
  uiCloseButton(e, "CloseStoreButton", panel, 0, -250, "Close");

  eng::Object& error = asScreen(uiPanel(e, "StoreErrorPanel", panel, 0, 0, 600, 300));
  uiLabel(e, "StoreErrorText", error, 0, 50, 540, 80, "No internet connection");
  uiCloseButton(e, "CloseStoreErrorButton", error, 0, -80, "OK");
  error.setActive(false);

  shop.money = &coins;
  shop.erroPanel = error.handle();
  panel.setActive(false);
  return panel;
}

}  // namespace content
