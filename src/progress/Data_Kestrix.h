#pragma once
// The holder of the pending rewarded video's purpose. Its object survives scene loads; the
// reward of a finished video is credited by the purpose's code.
#include "engine/behaviour.h"

class Data_Kestrix : public eng::Behaviour {
 public:
  // Codes: 2 coins, 3 tube, 4 ticket, 5 coin-store slot. Kept after a reward, so a later
  // finished video with no new request repeats the last purpose.
  static int VideoType;

  void whenStarted() override;
  static void RewardedAdWatched();
  void inspect(eng::Inspector& in) const override;
};
