/*
 * Settles once, at start, which seated skin stays: skinToWear picks the slot, the static fields
 * and the park manager receive that variant, and the others are destroyed.
 */
#include "roster/SkinSelection.h"

#include <string>

#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/reference.h"
#include "engine/store.h"
#include "park/GameManagerScript.h"
#include "roster/skins.h"

int SkinSelection::selectedHatNum = 0;
eng::Handle<eng::Object> SkinSelection::SelectedHat;
const eng::ClassWide classWideFields{SkinSelection::selectedHatNum, SkinSelection::SelectedHat};

void SkinSelection::whenStarted() {
  // An empty list returns before the static fields change, so they keep their earlier values.
  if (CharactersSkins.empty()) {
    eng::log::error("SkinSelection: the seated model has no skin variants");
    return;
  }
  const int s = roster::skinToWear(CharactersSkins, "SkinSelection: the seated model");
  selectedHatNum = s;
  SelectedHat = CharactersSkins[static_cast<size_t>(s)];
  if (GameManagerScript* gm = GameManagerScript::instance.get())
    gm->FakeCharacter = SelectedHat;
  else
    eng::log::error("SkinSelection: no park manager to take the seated model");
  // skinToWear can return 0 without checking that slot 0 holds an object, so the handle may still
  // be empty here.
  if (eng::Object* hat = eng::need(SelectedHat, "SkinSelection.whenStarted", "SelectedHat")) hat->setActive(true);
  for (size_t i = 0; i < CharactersSkins.size(); ++i)
    if (static_cast<int>(i) != s)
      if (eng::Object* variant = CharactersSkins[i].get()) engine().destroy(*variant);
}

void SkinSelection::inspect(eng::Inspector& in) const {
  in.field("selectedHatNum", selectedHatNum);
  in.field("SelectedHat", SelectedHat);
}
