/*
 * Takes a touched coin: makes the effect, credits the wallet and starts the sequence that hides
 * the coin and brings it back. The steps do not depend on each other's success, so a missing
 * effect or wallet still leaves the coin hidden and returned. The sequence keeps handles, not
 * references, because it outlives the touch.
 */
#include "progress/coin_pickup.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/time.h"
#include "progress/CoinManagerScript.h"

namespace coins {

namespace {
void showCoin(eng::Object& coin, bool on) {
  if (auto* r = coin.get<eng::MeshRenderer>()) r->setEnabled(on);
  if (auto* c = coin.get<eng::BoxCollider>()) c->setEnabled(on);
}
}  // namespace

void pickUp(const Collector& by, eng::Object& coin) {
  eng::log::info("COIN");
  eng::Handle<eng::Object> effect;
  if (by.effect)
    effect = by.behaviour.engine().copy(*by.effect, coin.position() + by.effectOffset, eng::Quat::identity());
  else if (!by.missingEffect.empty())
    eng::log::error(std::string(by.missingEffect));
  if (CoinManagerScript* wallet = CoinManagerScript::instance.get())
    wallet->AddCoins(1);
  else
    eng::log::error(std::string(by.who) + ": no coin wallet to credit the coin");
  by.behaviour.startSequence(comeBack(coin.handle(), effect));
}

eng::Sequence comeBack(eng::Handle<eng::Object> coin, eng::Handle<eng::Object> effect) {
  if (eng::Object* c = coin.get()) showCoin(*c, false);
  co_await eng::seconds(2.0f);
  // Both handles are resolved again, since either object may have gone during the wait; with no
  // effect template the handle is empty and nothing is destroyed.
  if (eng::Object* c = coin.get()) showCoin(*c, true);
  if (eng::Object* e = effect.get()) e->engine().destroy(*e);
}

}  // namespace coins
