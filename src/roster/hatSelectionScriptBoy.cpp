/*
 * Dresses the walking model in the stored skin and then brings it to life. whenCreated destroys
 * the other variants, publishes the worn one in the two static fields and aims the root's
 * head-look at its head point. It then starts uthaLay, which waits before it adds the animator to
 * the root and enables the movement components. The script sits on a child object and reaches the
 * model through its parent.
 */
#include "roster/hatSelectionScriptBoy.h"

#include <string>

#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/reference.h"
#include "engine/store.h"
#include "progress/keys.h"
#include "roster/CharacterData.h"
#include "roster/skins.h"

int hatSelectionScriptBoy::selectedCharacter_Num = 0;
eng::Handle<eng::Object> hatSelectionScriptBoy::SelectedCharacter;
const eng::ClassWide classWideFields{hatSelectionScriptBoy::selectedCharacter_Num,
                                     hatSelectionScriptBoy::SelectedCharacter};

hatSelectionScriptBoy::hatSelectionScriptBoy() { op("EnableAnimator", &hatSelectionScriptBoy::EnableAnimator); }

void hatSelectionScriptBoy::whenCreated() {
  eng::log::info("Selected Skin: " + std::to_string(eng::store().getInt(keys::kSelectedKidSkin, 0)));
  // An empty list must stop here, because the slot chosen below is used as an index and even the
  // fallback slot 0 would not exist.
  if (Characters.empty()) {
    eng::log::error("hatSelectionScriptBoy: the walking model has no skin variants");
    return;
  }
  const int s = roster::skinToWear(Characters, "hatSelectionScriptBoy: the walking model");
  for (size_t i = 0; i < Characters.size(); ++i)
    if (static_cast<int>(i) != s)
      if (eng::Object* variant = Characters[i].get()) engine().destroy(*variant);
  // Slot and handle are set together, so that both static fields describe the same variant.
  selectedCharacter_Num = s;
  SelectedCharacter = Characters[static_cast<size_t>(s)];
  eng::Object* worn = eng::need(SelectedCharacter, "hatSelectionScriptBoy.whenCreated", "SelectedCharacter");
  if (worn) worn->setActive(true);

  eng::Object* root = object().parent();
  eng::HeadLook* look = root ? root->get<eng::HeadLook>() : nullptr;
  auto* data = worn ? worn->get<CharacterData>() : nullptr;
  if (look && data)
    look->lookFrom = data->HeadTrackObj;
  else
    eng::log::error("hatSelectionScriptBoy: no head-look on the model or no head point on skin " + std::to_string(s));
  startSequence(uthaLay());
}

eng::Sequence hatSelectionScriptBoy::uthaLay() {
  // Even a wait of zero gives up control, so the animator is added after whenCreated has returned
  // and the destroyed variants are gone.
  co_await eng::seconds(0.0f);
  eng::Object* root = object().parent();
  if (!root) {
    eng::log::error("hatSelectionScriptBoy: the skin holder has no model root to animate");
    co_return;
  }
  eng::Animator& a = root->add<eng::Animator>();
  anim = &a;
  a.setEnabled(true);
  a.setController(controller);
  a.avatar = avatar;
  constexpr const char* op = "hatSelectionScriptBoy.uthaLay";
  // Control comes last, once the animator has its controller and avatar. Each component is checked
  // by itself, so one that is missing does not keep the others disabled.
  if (auto* c = eng::need(thirdPersonController, op, "thirdPersonController")) c->setEnabled(true);
  if (auto* c = eng::need(thirdPersonInput, op, "thirdPersonInput")) c->setEnabled(true);
  if (auto* c = eng::need(headTrack, op, "headTrack")) c->setEnabled(true);
}

// Looks the animator up on the root rather than through anim, so it finds whichever one is there.
void hatSelectionScriptBoy::EnableAnimator() {
  eng::Object* root = object().parent();
  eng::Animator* a = root ? root->get<eng::Animator>() : nullptr;
  if (!a) {
    eng::log::error("hatSelectionScriptBoy: the model root has no animator to enable");
    return;
  }
  a->setEnabled(true);
}

void hatSelectionScriptBoy::inspect(eng::Inspector& in) const {
  in.field("selectedCharacter_Num", selectedCharacter_Num);
  in.field("SelectedCharacter", SelectedCharacter);
  in.field("thirdPersonController", thirdPersonController);
  in.field("thirdPersonInput", thirdPersonInput);
  in.field("headTrack", headTrack);
}
