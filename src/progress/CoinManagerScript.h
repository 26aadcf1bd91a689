#pragma once
// The coin wallet of the park scene: credits coins to the balance, shows it and plays the
// pickup sound.
#include <memory>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/ui.h"

class CoinManagerScript : public eng::Behaviour {
 public:
  static eng::Handle<CoinManagerScript> instance;
  // The balance after the last credit; readers of the balance read the stored one (coins.h).
  static int cointCount;

  eng::Handle<eng::Label> coinText;
  eng::Handle<eng::SoundSource> audioSource;
  std::shared_ptr<const eng::SoundClip> coinSound;

  void whenStarted() override;
  void AddCoins(int amount);
  void inspect(eng::Inspector& in) const override;
};
