/*
 * Runs the character selection screen: it shows one entry of Kids at a time, lets its skins be
 * tried on and bought, and leaves the choice in the store for the park to read. whenCreated fills
 * the labels, locks and stored defaults. After that SelectKid sets characterNo, SelectKidTextures
 * sets CurrentKidNum, and BuyKidTextures buys the slot those two point at, so the order of the
 * presses matters. A scene piece that is missing costs an error line and its own step, while the
 * rest of the screen goes on.
 */
#include "roster/CharacterSelectionNew.h"

#include "engine/class_wide.h"
#include "engine/engine.h"
#include "engine/inspect.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/time.h"
#include "progress/coins.h"
#include "progress/keys.h"
#include "roster/roster.h"
#include "roster/skins.h"

eng::Handle<CharacterSelectionNew> CharacterSelectionNew::instance;
const eng::ClassWide classWideFields{CharacterSelectionNew::instance};

namespace {

constexpr float kLoadDelay = 4.0f;
// Slots run from 0 to 3. Slot 0 has no price label, so the label loop in whenCreated covers three
// slots and not four.
constexpr int kSkinSlots = 4;
const eng::Color kPriceColour{0, 1, 1, 1};

// Entry i of a roster list, or null with an error line naming what is missing.
template <class T>
T* entry(const std::vector<eng::Handle<T>>& list, int i, const char* what) {
  // The sign is tested before the cast, since a negative index turned into size_t would become a
  // huge one. The unset handle is tested last, once the index is known to be in range.
  if (i < 0 || static_cast<size_t>(i) >= list.size() || !list[static_cast<size_t>(i)]) {
    eng::log::error(std::string("CharacterSelectionNew: no ") + what + " " + std::to_string(i));
    return nullptr;
  }
  return list[static_cast<size_t>(i)].get();
}

// Roster entry n, or null with an error line.
const KidsData* characterAt(const std::vector<KidsData>& kids, int n) {
  if (n < 0 || static_cast<size_t>(n) >= kids.size()) {
    eng::log::error("CharacterSelectionNew: no character " + std::to_string(n));
    return nullptr;
  }
  return &kids[static_cast<size_t>(n)];
}

void show(const eng::Handle<eng::Object>& o, bool on, const char* what) {
  if (eng::Object* obj = o.get())
    obj->setActive(on);
  else
    eng::log::error(std::string("CharacterSelectionNew: no ") + what + " in the scene");
}

// A missing label must not stop the key writes around it (a purchase would keep the coins it took).
void showCoins(const eng::Handle<eng::Label>& label, const std::string& text) {
  if (eng::Label* l = label.get())
    l->text = text;
  else
    eng::log::error("CharacterSelectionNew: no coin label in the scene");
}

void showSkin(const KidsData& kid, int slot, bool on) {
  if (eng::Object* skin = entry(kid.KidSkins, slot, "skin variant")) skin->setActive(on);
}

}  // namespace

// NextClicked hands callLater the name "LoadNextLevel" as text, so the string here and the one
// there must stay the same.
CharacterSelectionNew::CharacterSelectionNew() {
  op("SelectKid", &CharacterSelectionNew::SelectKid);
  op("HideAllCharacters", &CharacterSelectionNew::HideAllCharacters);
  op("HideAllSkins", &CharacterSelectionNew::HideAllSkins);
  op("SelectKidTextures", &CharacterSelectionNew::SelectKidTextures);
  op("BuyKidTextures", &CharacterSelectionNew::BuyKidTextures);
  op("BackButtonClicked", &CharacterSelectionNew::BackButtonClicked);
  op("NextClicked", &CharacterSelectionNew::NextClicked);
  op("LoadNextLevel", &CharacterSelectionNew::LoadNextLevel);
}

void CharacterSelectionNew::whenCreated() {
  instance = this;
  eng::setTimeScale(1);
  characterNo = 0;
  showCoins(cashText, " " + std::to_string(coins::balance()));
  eng::Store::Batch opening;  // the selection and the free skins, committed as one
  // The stored index is read only to report one outside the roster. The write below replaces it
  // with 0 in either case, so each opening of the screen starts from character 0.
  if (const int stored = eng::store().getInt(keys::kSelectedCharacter, 0);
      roster::familyOf(stored) == roster::Family::None)
    eng::log::error("CharacterSelectionNew: the stored character " + std::to_string(stored) +
                    " is not in the roster; character 0 is chosen");
  eng::store().setInt(keys::kSelectedCharacter, 0);
  for (size_t i = 0; i < Kids.size(); ++i) {
    const KidsData& kid = Kids[i];
    eng::store().setInt(roster::skinKey(static_cast<int>(i), 0), 1);
    showSkin(kid, 0, true);
    // Label j belongs to slot j + 1: with prices {0, 100, 200, 300}, labels 0, 1 and 2 show 100,
    // 200 and 300. A missing label or price skips that label alone.
    for (int j = 0; j < 3; ++j) {
      eng::Label* label = entry(kid.KidPricesText, j, "price label");
      if (!label) continue;
      if (static_cast<size_t>(j + 1) >= kid.KidTexturePrices.size()) {
        eng::log::error("CharacterSelectionNew: no price for skin " + std::to_string(j + 1) + " of " + kid.name);
        continue;
      }
      label->text = std::to_string(kid.KidTexturePrices[static_cast<size_t>(j + 1)]);
      label->color = kPriceColour;
    }
    // Lock icons are only ever switched off, here and after a purchase, so the icon of a slot not
    // owned keeps the state the scene gave it.
    for (int s = 0; s < kSkinSlots; ++s)
      if (roster::ownsSkin(kid.KidNumber, s))
        if (eng::Object* lock = entry(kid.KidTextureLocks, s, "lock icon")) lock->setActive(false);
  }
}

// Puts one character on the stage with skin 0. The index is checked before anything is hidden, so
// a bad one leaves the screen as it was.
void CharacterSelectionNew::SelectKid(int kidNum) {
  const KidsData* picked = characterAt(Kids, kidNum);
  if (!picked) return;
  // This also hides the skins and button rows of every character, the picked one included, so it
  // has to come before the calls that show things.
  HideAllCharacters();
  const KidsData& kid = *picked;
  show(kid.Kid, true, "character model");
  showSkin(kid, 0, true);
  show(KidBuyButton, false, "buy button");
  characterNo = kidNum;
  show(kid.KidTexturePanel, true, "skin button row");
  eng::store().setInt(keys::kSelectedCharacter, kidNum);
  // Skin 0, owned, is on show with the select button: a stored skin this character has not
  // bought (a skin button pressed on another character) gives way to it.
  if (!roster::ownsSkin(kid.KidNumber, eng::store().getInt(keys::kSelectedKidSkin, 0)))
    eng::store().setInt(keys::kSelectedKidSkin, 0);
  show(SelectButton, true, "select button");
}

void CharacterSelectionNew::HideAllCharacters() {
  for (size_t i = 0; i < Kids.size(); ++i) {
    show(Kids[i].Kid, false, "character model");
    show(Kids[i].KidTexturePanel, false, "skin button row");
    // HideAllSkins looks its argument up in Kids, so it takes the position in the list and not
    // KidNumber.
    HideAllSkins(static_cast<int>(i));
  }
}

void CharacterSelectionNew::HideAllSkins(int ch_Number) {
  const KidsData* kid = characterAt(Kids, ch_Number);
  if (!kid) return;
  for (int s = 0; s < kSkinSlots; ++s) showSkin(*kid, s, false);
}

// Here kidNum is a skin slot, not a character: the character is the one SelectKid left in
// characterNo. The slot is stored whether or not it is owned, and roster::skinToWear falls back to
// slot 0 for a skin that was not bought.
void CharacterSelectionNew::SelectKidTextures(int kidNum) {
  const KidsData* shown = characterAt(Kids, characterNo);
  if (!shown) return;
  if (kidNum < 0 || kidNum >= kSkinSlots) {
    eng::log::error("CharacterSelectionNew: no skin slot " + std::to_string(kidNum));
    return;
  }
  const KidsData& kid = *shown;
  HideAllSkins(characterNo);
  showSkin(kid, kidNum, true);
  {
    eng::Store::Batch choice;  // character and skin together: never one without the other
    eng::store().setInt(keys::kSelectedCharacter, characterNo);
    eng::store().setInt(keys::kSelectedKidSkin, kidNum);
  }
  CurrentKidNum = kidNum;
  bool owned = roster::ownsSkin(kid.KidNumber, kidNum);
  // Exactly one of the two buttons is on after this: buy for a slot not owned, select for an owned
  // one.
  show(KidBuyButton, !owned, "buy button");
  show(SelectButton, owned, "select button");
}

// Buys the slot last tried on, which SelectKidTextures left in CurrentKidNum, for the character on
// show.
void CharacterSelectionNew::BuyKidTextures() {
  const KidsData* shown = characterAt(Kids, characterNo);
  if (!shown) return;
  const KidsData& kid = *shown;
  // The price must exist before any coins are spent; past this check the index into
  // KidTexturePrices is in range.
  if (CurrentKidNum < 0 || static_cast<size_t>(CurrentKidNum) >= kid.KidTexturePrices.size()) {
    eng::log::error("CharacterSelectionNew: no price for skin " + std::to_string(CurrentKidNum) + " of " + kid.name);
    return;
  }
  // The coins and the skin in one commit: a crash in between must not take the one without
  // giving the other.
  eng::Store::Batch purchase;
  // An empty result means the purchase did not go through: no skin flag is written and the store
  // panel opens. Otherwise it holds the balance that goes on the label.
  const std::optional<int> left = coins::spend(kid.KidTexturePrices[static_cast<size_t>(CurrentKidNum)]);
  if (!left) {
    eng::log::info("go to Store");
    show(StorePanel, true, "store panel");
    return;
  }
  eng::store().setInt(roster::skinKey(kid.KidNumber, CurrentKidNum), 1);
  showCoins(cashText, std::to_string(*left));
  if (eng::Object* lock = entry(kid.KidTextureLocks, CurrentKidNum, "lock icon")) lock->setActive(false);
  show(KidBuyButton, false, "buy button");
  show(SelectButton, true, "select button");
}

void CharacterSelectionNew::BackButtonClicked() { engine().loadScene("MainMenu"); }

void CharacterSelectionNew::NextClicked() {
  // The overlay goes up first and stays in view for the kLoadDelay wait before the scene is
  // changed.
  show(Loading, true, "loading overlay");
  callLater("LoadNextLevel", kLoadDelay);
}

void CharacterSelectionNew::LoadNextLevel() { engine().loadScene("ModeSelection"); }

void CharacterSelectionNew::inspect(eng::Inspector& in) const {
  in.field("characterNo", characterNo);
  in.field("CurrentKidNum", CurrentKidNum);
  in.field("KidBuyButton", KidBuyButton);
  in.field("SelectButton", SelectButton);
  in.field("cashText", cashText);
  in.field("Loading", Loading);
  in.field("StorePanel", StorePanel);
}
