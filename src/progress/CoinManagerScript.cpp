#include "progress/CoinManagerScript.h"

#include <climits>
#include <string>

#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/store.h"

eng::Handle<CoinManagerScript> CoinManagerScript::instance;
int CoinManagerScript::cointCount = 0;

void CoinManagerScript::whenStarted() {
  instance = this;
  if (eng::Label* label = coinText.get())
    label->text = std::to_string(eng::store().getInt("Cash", 0));
  else
    eng::log::error("CoinManagerScript on " + object().name + ": no coinText");
}

void CoinManagerScript::AddCoins(int amount) {
  // The balance is never written negative, and never wraps past the largest count.
  const long long total = static_cast<long long>(eng::store().getInt("Cash", 0)) + amount;
  if (total < 0) {
    eng::log::error("AddCoins: " + std::to_string(amount) + " would leave a negative balance; nothing credited");
    return;
  }
  cointCount = total > INT_MAX ? INT_MAX : static_cast<int>(total);
  if (eng::Label* label = coinText.get()) label->text = std::to_string(cointCount);
  eng::store().setInt("Cash", cointCount);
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
