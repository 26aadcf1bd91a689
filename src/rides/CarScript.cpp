#include "rides/CarScript.h"

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "progress/CoinManagerScript.h"

namespace {
void showCoin(const eng::Handle<eng::Object>& coin, bool on) {
  eng::Object* c = coin.get();
  if (!c) return;
  if (auto* mesh = c->get<eng::MeshRenderer>()) mesh->setEnabled(on);
  if (auto* box = c->get<eng::BoxCollider>()) box->setEnabled(on);
}
}  // namespace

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

eng::Sequence CarScript::ActiveCointAgain(eng::Handle<eng::Object> obj, eng::Handle<eng::Object> coinParti) {
  showCoin(obj, false);
  co_await eng::seconds(2.0f);
  showCoin(obj, true);
  if (eng::Object* effect = coinParti.get()) engine().destroy(*effect);
}
