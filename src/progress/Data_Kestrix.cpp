/*
 * Routes a finished rewarded video to the code that credits it, chosen by the class-wide
 * VideoType. RewardedAdWatched takes no argument, so VideoType must hold the right purpose before
 * the video's result arrives. A store slot goes to the scene's WatchVideoStore, the park purposes
 * to GameManagerScript; if the one needed is absent, the reward ends as an error line.
 */
#include "progress/Data_Kestrix.h"

#include <string>

#include "content/prices.h"
#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "menus/WatchVideoStore.h"
#include "park/GameManagerScript.h"

int Data_Kestrix::VideoType = 0;
const eng::ClassWide classWideFields{Data_Kestrix::VideoType};

void Data_Kestrix::whenStarted() { engine().keepAcrossLoads(object()); }

void Data_Kestrix::RewardedAdWatched() {
  eng::log::info("Reward Received and Video Type" + std::to_string(VideoType));
  // Decided before the park manager is looked up, so a store slot's reward needs no manager in the
  // scene.
  if (VideoType == video_type::kStoreSlot) {
    WatchVideoStore* shop = eng::Engine::current().findBehaviour<WatchVideoStore>();
    if (!shop) {
      eng::log::error("Reward of video type " + std::to_string(VideoType) +
                      " not credited: no coin store in this scene");
      return;
    }
    shop->WatchStatus();
    return;
  }
  // Other codes, such as the initial 0, leave here without an error line.
  if (VideoType != video_type::kCoins && VideoType != video_type::kTube && VideoType != video_type::kTicket) return;
  GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm) {
    eng::log::error("Reward of video type " + std::to_string(VideoType) +
                    " not credited: no park manager in this scene");
    return;
  }
  switch (VideoType) {
    case video_type::kCoins: gm->AddCoins(content::prices::kParkVideoCoins); break;
    case video_type::kTube: gm->RewardUserOnVideoComplete(); break;
    case video_type::kTicket: gm->BuyTicketSucessfully(); break;
  }
}

void Data_Kestrix::inspect(eng::Inspector& in) const { in.field("VideoType", VideoType); }
