#pragma once
// The holder of the pending rewarded video's purpose. Its object survives scene loads; the
// reward of a finished video is credited by the purpose's code.
#include "engine/behaviour.h"

// The purposes of a rewarded video, as `Data_Kestrix::VideoType` holds them.
namespace video_type {
inline constexpr int kCoins = 2;      // the park's coins
inline constexpr int kTube = 3;       // the tube offered at the top of a slide
inline constexpr int kTicket = 4;     // the ticket of the attraction last entered
inline constexpr int kStoreSlot = 5;  // a slot of the coin store
}  // namespace video_type

class Data_Kestrix : public eng::Behaviour {
 public:
  // One of the video_type codes. Kept after a reward, so a later finished video with no new
  // request repeats the last purpose.
  static int VideoType;

  void whenStarted() override;
  // Whether a reward was credited: a code without one, or whose target is not in the scene,
  // gives nothing.
  static bool RewardedAdWatched();
  void inspect(eng::Inspector& in) const override;
};
