#include "characters/IKPointForFish.h"

#include "characters/ik_family.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "park/GameManagerScript.h"

void IKPointForFish::whenEnabled() {
  GameManagerScript* gm = GameManagerScript::instance.get();
  eng::Object* figure = gm ? gm->FakeCharacter.get() : nullptr;
  if (!figure) {
    eng::log::error("IKPointForFish on " + object().name + ": no display figure to arm");
    return;
  }
  if (auto* anim = figure->getInChildren<eng::Animator>(true)) anim->setBool("tubeSit", false);
  bool armed = true;
  switch (ik::familyOf(gm->selectedCharacterNum)) {
    case ik::Family::Kid: armed = ik::arm<IKScriptKid>(*figure, leftHand, rightHand, LeftFoot, RightFoot); break;
    case ik::Family::ToonKid:
      armed = ik::arm<IKScriptToonKid>(*figure, leftHand, rightHand, LeftFoot, RightFoot);
      break;
    case ik::Family::YoungBoyGirl:
      armed = ik::arm<IKScriptYoungB_G>(*figure, leftHand, rightHand, LeftFoot, RightFoot);
      break;
    case ik::Family::Older: armed = ik::arm<IKScript>(*figure, leftHand, rightHand, LeftFoot, RightFoot); break;
    case ik::Family::None: break;
  }
  if (!armed) eng::log::error("IKPointForFish on " + object().name + ": " + figure->name + " has no rig of its family");
}
