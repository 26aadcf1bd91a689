#pragma once
// The character selection screen: seven characters, four skins each. Every character is free;
// skin 0 is always owned and the others are bought with coins. The choice reaches the park
// through "SelectedCharacter" and "SelectedKidSkin".
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ui.h"

// One roster entry, filled in the scene.
struct KidsData {
  std::string name;
  eng::Handle<eng::Object> Kid;                           // the model on the stage
  std::vector<eng::Handle<eng::Object>> KidSkins;         // skin variants, slots 0 … 3
  std::vector<eng::Handle<eng::Object>> KidTextureLocks;  // lock icon on each skin button
  eng::Handle<eng::Object> KidTexturePanel;               // this character's row of skin buttons
  std::vector<int> KidTexturePrices;                      // coins per slot; slot 0 is owned
  std::vector<eng::Handle<eng::Label>> KidPricesText;     // price labels of slots 1, 2 and 3
  int KidNumber = 0;                                      // used in the ownership keys
};

class CharacterSelectionNew : public eng::Behaviour {
 public:
  CharacterSelectionNew();

  std::vector<KidsData> Kids;
  eng::Handle<eng::Object> KidBuyButton;
  eng::Handle<eng::Object> SelectButton;
  eng::Handle<eng::Label> cashText;
  eng::Handle<eng::Object> Loading;
  eng::Handle<eng::Object> StorePanel;

  static eng::Handle<CharacterSelectionNew> instance;

  void whenCreated() override;
  void SelectKid(int kidNum);
  void HideAllCharacters();
  void HideAllSkins(int ch_Number);
  void SelectKidTextures(int kidNum);
  void BuyKidTextures();
  void BackButtonClicked();
  void NextClicked();
  void LoadNextLevel();

  int shownCharacter() const { return characterNo; }
  int shownSkin() const { return CurrentKidNum; }

  void inspect(eng::Inspector& in) const override;

 private:
  int characterNo = 0;
  int CurrentKidNum = 0;
};
