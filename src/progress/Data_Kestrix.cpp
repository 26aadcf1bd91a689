/*
 * Turns a finished rewarded video into its reward by matching the static VideoType against the
 * video_type codes and calling the coin store or the park manager, and reports whether the target
 * was there.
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

bool Data_Kestrix::RewardedAdWatched() {
  eng::log::info("Reward Received and Video Type" + std::to_string(VideoType));
  // Logs what the scene lacks and returns false, so that a failed lookup can return its result
  // directly.
  auto missing = [](const char* what) {
    eng::log::error("Reward of video type " + std::to_string(VideoType) + " not credited: no " + what +
                    " in this scene");
    return false;
  };
  // Settled before the manager lookup, so a store slot needs no park manager in the scene.
  if (VideoType == video_type::kStoreSlot) {
    WatchVideoStore* shop = eng::Engine::current().findBehaviour<WatchVideoStore>();
    if (!shop) return missing("coin store");
    shop->WatchStatus();
    return true;
  }
  // Codes without a reward, such as the initial 0, leave here without an error line.
  if (VideoType != video_type::kCoins && VideoType != video_type::kTube && VideoType != video_type::kTicket)
    return false;
  GameManagerScript* gm = GameManagerScript::instance.get();
  if (!gm) return missing("park manager");
  switch (VideoType) {
    case video_type::kCoins: gm->AddCoins(content::prices::kParkVideoCoins); break;
    case video_type::kTube: gm->RewardUserOnVideoComplete(); break;
    case video_type::kTicket: gm->BuyTicketSucessfully(); break;
  }
  return true;
}

void Data_Kestrix::inspect(eng::Inspector& in) const { in.field("VideoType", VideoType); }
