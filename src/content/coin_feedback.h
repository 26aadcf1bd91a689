#pragma once
// What the screens tell the player about coins besides what the game's own steps write: every
// coin counter follows the stored balance the frame it changes, and a purchase the coins did not
// cover makes the counters pulse red and a notice say how many coins are missing.
#include <string>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace content {

// How long the screens answer a purchase the coins did not cover.
inline constexpr float kShortPulseSeconds = 1.2f;
inline constexpr float kShortNoticeSeconds = 3.0f;
inline constexpr eng::Color kShortRed{1, 0.25f, 0.2f, 1};

// On a coin label: keeps it on the balance in its own form (a leading space stays), and pulses
// its colour to red and back three times after a purchase the coins did not cover.
class CoinCounter : public eng::Behaviour {
 public:
  void whenEnabled() override { follow(); }
  // After the frame's steps, delayed calls and sequences, so a credit made by any of them
  // shows in the frame that made it.
  void afterFrame() override { follow(); }
  void inspect(eng::Inspector& in) const override;
  // How red it is now, 0 … 1.
  float redness() const { return redness_; }

 private:
  void follow();
  int balance_ = -1;
  float redness_ = 0;
  bool seen_ = false;
  eng::Color colour_;  // the label's own, that the pulse leaves and comes back to
};

// On a label: "You need N more coins" for a while after a purchase the coins did not cover,
// nothing otherwise.
class CoinShortNotice : public eng::Behaviour {
 public:
  // From the frame it shows: a store opened by a purchase says why at once.
  void whenEnabled() override { follow(); }
  void afterFrame() override { follow(); }

 private:
  void follow();
};

// Opens `store` (the coin store) after each purchase the coins did not cover, where no step of
// the game does.
class StoreOnShortfall : public eng::Behaviour {
 public:
  eng::Handle<eng::Object> store;
  void whenStarted() override;
  void everyFrame() override;

 private:
  long long seen_ = 0;
};

// The burst a collected coin leaves: glints of gold that fly out from where the coin was, rise
// a little and twinkle out within `seconds`; then nothing shows until the copy goes.
class CoinBurst : public eng::Behaviour {
 public:
  static constexpr float kSeconds = 0.6f;
  eng::Vec3 from;  // where the coin was, in the copy's axes
  void everyFrame() override;
  void inspect(eng::Inspector& in) const override;
  float age = 0;  // game seconds since the coin was taken

 private:
  void place();
};
// A template of the burst, named `name`, for a collector's pickup effect placed `effectOffset`
// from the coin (coin_pickup.h): the glints fly out from the coin itself.
eng::Object& coinSparkle(eng::Engine& e, const std::string& name, eng::Vec3 effectOffset);

}  // namespace content
