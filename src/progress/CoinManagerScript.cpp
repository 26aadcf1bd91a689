/*
 * Shows the stored coin balance when the scene starts, then refreshes the label and plays a sound
 * for each credit. The balance itself lives in the store behind coins.h; cointCount only mirrors
 * the last credit that succeeded. whenStarted publishes the instance through which pickups reach
 * AddCoins.
 */
#include "progress/CoinManagerScript.h"

#include <string>

#include "engine/class_wide.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "progress/coins.h"

eng::Handle<CoinManagerScript> CoinManagerScript::instance;
int CoinManagerScript::cointCount = 0;
const eng::ClassWide classWideFields{CoinManagerScript::instance, CoinManagerScript::cointCount};

void CoinManagerScript::whenStarted() {
  instance = this;
  if (eng::Label* label = coinText.get())
    label->text = std::to_string(coins::balance());
  else
    eng::log::error("CoinManagerScript on " + object().name + ": no coinText");
}

void CoinManagerScript::AddCoins(int amount) {
  const std::optional<int> total = coins::credit(amount);
  // With a balance of 5, an amount of -8 would give -3: credit writes nothing, and cointCount,
  // label and sound are left alone.
  if (!total) {
    eng::log::error("AddCoins: " + std::to_string(amount) + " would leave a negative balance; nothing credited");
    return;
  }
  cointCount = *total;
  if (eng::Label* label = coinText.get()) label->text = std::to_string(cointCount);
  if (eng::SoundSource* source = audioSource.get())
    source->playOneShot(coinSound, 1.0f);
  else
    eng::log::error("CoinManagerScript on " + object().name + ": no audioSource for the coin sound");
}

void CoinManagerScript::inspect(eng::Inspector& in) const {
  in.field("cointCount", cointCount);
  in.field("coinText", coinText);
  in.field("audioSource", audioSource);
  in.field("coinSound", coinSound ? coinSound->name : std::string());
}
