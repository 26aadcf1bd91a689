#pragma once
// On the walking model's skin holder: keeps only the stored skin, then, one frame later when
// the other variants are gone, gives the root its animator and lets the player move it.
#include <memory>
#include <vector>

#include "engine/animation.h"
#include "engine/behaviour.h"
#include "engine/character.h"

class hatSelectionScriptBoy : public eng::Behaviour {
 public:
  hatSelectionScriptBoy();

  std::vector<eng::Handle<eng::Object>> Characters;  // skin variants, slots 0 … 3
  std::shared_ptr<const eng::AnimController> controller;
  std::shared_ptr<const eng::Avatar> avatar;
  // On the root, disabled as built so the character stays still in its first frame.
  eng::Handle<eng::CharacterController> thirdPersonController;
  eng::Handle<eng::CharacterInput> thirdPersonInput;
  eng::Handle<eng::HeadLook> headTrack;

  static int selectedCharacter_Num;
  static eng::Handle<eng::Object> SelectedCharacter;

  void whenCreated() override;
  void EnableAnimator();

  const eng::Handle<eng::Animator>& animator() const { return anim; }

  void inspect(eng::Inspector& in) const override;

 private:
  eng::Sequence uthaLay();

  eng::Handle<eng::Animator> anim;
};
