// Tube choice at the top of a slide tower, and the tube and coin videos.
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reference.h"
#include "park/GameManagerScript.h"
#include "progress/Data_Kestrix.h"
#include "progress/coins.h"

namespace {
// Whether tube `no` can be launched now; says why not. Checked before any coins are taken.
bool launchable(const GameManagerScript& gm, int no) {
  // The range is tested before the index is used, and the negative test comes before the cast,
  // which would turn -1 into a huge number. With three tubes, 0 to 2 pass if their references are
  // set and 3 is refused.
  if (no < 0 || static_cast<size_t>(no) >= gm.Tubes.size() || !gm.Tubes[static_cast<size_t>(no)]) {
    eng::log::error("launch tube: there is no tube " + std::to_string(no));
    return false;
  }
  if (!gm.TubeTransform) {
    eng::log::error("launch tube: no TubeTransform; the player has not stood on a tube spot");
    return false;
  }
  return true;
}
}  // namespace

void GameManagerScript::SelectTube(int no) {
  // Tube 0 is free: it needs no entry in TubePrices and takes no coins.
  if (no == 0) {
    launchTube(0);
    return;
  }
  if (no < 0 || static_cast<size_t>(no) >= TubePrices.size()) {
    eng::log::error("SelectTube: no price for tube " + std::to_string(no));
    return;
  }
  // launchTube() repeats this check because the free and video routes reach it without passing
  // here.
  if (!launchable(*this, no)) return;
  const std::optional<int> left = coins::spend(TubePrices[static_cast<size_t>(no)]);
  if (!left) return;
  if (eng::Label* label = cashText.get()) label->text = std::to_string(*left);
  launchTube(no);
}

// The number waits in TubeNoForVideoAd while the video runs; RewardUserOnVideoComplete() launches
// that tube.
void GameManagerScript::SelectTubeOnVideo(int no) {
  TubeNoForVideoAd = no;
  requestRewardedVideo(video_type::kTube);
}

void GameManagerScript::RewardUserOnVideoComplete() { Reward_TubeOnVideo(TubeNoForVideoAd); }

void GameManagerScript::Reward_TubeOnVideo(int no) { launchTube(no); }

void GameManagerScript::ShowRewardedAd() { requestRewardedVideo(video_type::kCoins); }

void GameManagerScript::launchTube(int no) {
  if (!launchable(*this, no)) return;
  constexpr const char* op = "GameManagerScript.launchTube";
  // launchable() has checked the tube and its place.
  eng::Object& tube = *Tubes[static_cast<size_t>(no)].get();
  const eng::Object& place = *TubeTransform.get();
  eng::Object& copy = engine().copy(tube, place.position(), place.rotation());
  // While this copy lives and the seated figure is active, park::playerState() reports "sliding".
  SelectedTube = copy;
  if (eng::Object* walker = eng::need(SelectedCharacter, op, "SelectedCharacter")) walker->setActive(false);
  if (auto* mover = copy.get<eng::PathMover>()) {
    // Path and speed go on the copy, so the template stays unchanged for later launches.
    mover->path = slidePath;
    mover->speed = static_cast<float>(Slidespeed);
  } else {
    eng::log::error("launch tube: " + copy.name + " has no path mover");
  }
  if (eng::Object* cam = eng::need(PlayerCam, op, "PlayerCam")) cam->setActive(false);
  if (eng::Object* panel = eng::need(TubeSelectionPanel, op, "TubeSelectionPanel")) panel->setActive(false);
}
