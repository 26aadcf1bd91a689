/*
 * On being enabled, takes the display figure from the park manager, clears its tubeSit animation
 * flag and hands this object's four points to the rig chosen by selectedCharacterNum. A missing
 * manager, figure or rig is logged.
 */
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
  if (!ik::armFamilyRig(*figure, gm->selectedCharacterNum, leftHand, rightHand, LeftFoot, RightFoot))
    eng::log::error("IKPointForFish on " + object().name + ": " + figure->name + " has no rig of its family");
}
