#include "rides/CarScript.h"

#include <utility>

#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "progress/CoinManagerScript.h"
#include "water/SlideScript.h"

void CarScript::zoneEntered(eng::Object& other) {
  if (other.tag != "coin") return;
  eng::log::info("COIN");
  eng::Handle<eng::Object> effect;
  if (eng::Object* particle = coinParticle.get())
    effect = engine().copy(*particle, other.position() + eng::Vec3{0, 1, 0}, eng::Quat::identity()).handle();
  else
    eng::log::error("CarScript on " + object().name + ": no coinParticle");
  if (CoinManagerScript* wallet = CoinManagerScript::instance.get())
    wallet->AddCoins(1);
  else
    eng::log::error("CarScript on " + object().name + ": no coin wallet in this scene");
  startSequence(ActiveCointAgain(other.handle(), effect));
}

// A car's coins come back exactly as the slides' and the pool's do.
eng::Sequence CarScript::ActiveCointAgain(eng::Handle<eng::Object> obj, eng::Handle<eng::Object> coinParti) {
  return SlideScript::ActiveCointAgain(std::move(obj), std::move(coinParti));
}

void CarScript::inspect(eng::Inspector& in) const { in.field("coinParticle", coinParticle); }
