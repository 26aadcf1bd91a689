#pragma once
// The coin store: four video slots, each paying its reward on every target-th finished video.
// A slot's count is kept under "GetWatchVideo" + slot, so progress survives leaving the game.
// The store starts the video itself; the reward router calls WatchStatus when it was watched.
#include <vector>

#include "platform/ads.h"
#include "engine/behaviour.h"
#include "engine/ui.h"

class WatchVideoStore : public eng::Behaviour {
 public:
  WatchVideoStore();

  // Per slot, indexed by slot - 1.
  std::vector<int> numberOfvideo;  // videos to finish for one reward
  std::vector<int> reward;         // coins paid when the target is reached
  std::vector<eng::Handle<eng::Label>> watchvideoCount;
  std::vector<eng::Handle<eng::Label>> TotalWatchVideoText;  // " / " + target, after the count
  std::vector<eng::Handle<eng::Label>> rewardText;
  eng::Handle<eng::Label> money;
  eng::Handle<eng::Object> erroPanel;

  void whenStarted() override;
  void BtnClick(int videoNo);
  void ShowRewardedAd(int no);
  void HandleShowResult(eng::ShowResult result);
  void WatchStatus();

  void inspect(eng::Inspector& in) const override;

 private:
  static bool slotLabel(const std::vector<eng::Handle<eng::Label>>& labels, int index, eng::Label*& out);

  int CurrentVideoNo = 0;
  int nextvideoNo = 0;
};
