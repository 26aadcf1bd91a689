// The character selection ("CharcterSelection"), with i = 0 … 6 the character index and
// s = 0 … 3 the skin slot.
// Buttons: "CharacterButton<i>"; in each character's skin row "SkinPanel<i>":
//   "Kid<i>SkinButton<s>"; "BuySkinButton" (shown while a skin not owned is on show),
//   "SelectButton" (confirms and moves on), "BackButton".
// Labels: "CoinText"; "Kid<i>PriceText<s>" for s = 1 … 3 on the skin buttons; "TitleText",
//   "LoadingText"; every button also shows its caption as a label of the
//   same name.
// Other objects: "Stage" with the models "Kid_<Name>" and their variants "<Name>Skin<s>",
//   the lock icons "Kid<i>Lock<s>", "StorePanel" (the coin store of coin_store.cpp, opened
//   when coins are short),
//   "CharacterSelection" (CharacterSelectionNew), "Loading", "CheckInternetConnectivity" and
//   "AdsCaller" (the selection interstitial caller).
#include <string>

#include "content/ad_kit.h"
#include "content/builders.h"
#include "engine/render.h"
#include "roster/CharacterSelectionNew.h"

namespace content {

namespace {

constexpr float kCharacterButtonY = 250;
constexpr float kSkinRowY = -190;

eng::Object& stageModel(eng::Engine& e, eng::Object& stage, const CharacterInfo& info, KidsData& kid) {
  eng::Object& model = e.create(std::string("Kid_") + info.name, &stage);
  for (int s = 0; s < 4; ++s) {
    eng::Object& skin = e.create(std::string(info.name) + "Skin" + std::to_string(s), &model);
    dressFigure(skin, info, s);
    skin.setActive(false);
    kid.KidSkins.push_back(skin.handle());
  }
  return model;
}

eng::Object& skinRow(eng::Engine& e, eng::Object& canvas, int i, const CharacterInfo& info, KidsData& kid,
                     CharacterSelectionNew& screen) {
  eng::Object& row = uiPanel(e, "SkinPanel" + std::to_string(i), canvas, 0, kSkinRowY, 900, 170);
  const std::string kidName = "Kid" + std::to_string(i);
  for (int s = 0; s < 4; ++s) {
    eng::Button& button = uiButton(e, kidName + "SkinButton" + std::to_string(s), row, -330.0f + 220.0f * s, 10, 190,
                                   130, info.skins[static_cast<size_t>(s)]);
    button.bind(screen, "SelectKidTextures", s);
    eng::Object& slot = button.object();
    eng::Image& lock = uiImage(e, kidName + "Lock" + std::to_string(s), slot, 60, 40, 48, 48);
    lock.color = {0.3f, 0.3f, 0.3f, 1};
    kid.KidTextureLocks.push_back(lock.object().handle());
    if (s > 0) {
      eng::Label& price = uiLabel(e, kidName + "PriceText" + std::to_string(s), slot, 0, -50, 160, 36, "");
      kid.KidPricesText.push_back(&price);
    }
  }
  return row;
}

}  // namespace

void buildCharacterSelectionScene(eng::Engine& e) {
  addConnectivityProbe(e);
  eng::Object& stage = e.create("Stage");
  visual(e, "StageFloor", stage, {0, -0.1f, 0}, {6, 0.2f, 6}, "StageBoards", eng::Shape::Cylinder);
  eng::Object& camera = e.create("StageCamera", &stage);
  camera.localPosition = {0, 1.3f, -4.5f};
  camera.lookAt({0, 1.0f, 0});
  viewCamera(camera);
  e.create("StageLight", &stage).localPosition = {2, 5, -3};

  eng::Object& canvas = uiCanvas(e);
  uiLabel(e, "TitleText", canvas, 0, 330, 700, 60, "Choose your character");
  uiImage(e, "CoinIcon", canvas, -580, 310, 56, 56).color = {1, 0.85f, 0.1f, 1};
  eng::Label& coins = uiLabel(e, "CoinText", canvas, -480, 310, 160, 56, "");

  auto& screen = e.create("CharacterSelection").add<CharacterSelectionNew>();

  for (int i = 0; i < kCharacterCount; ++i) {
    const CharacterInfo& info = roster()[static_cast<size_t>(i)];
    KidsData kid;
    kid.name = info.name;
    kid.KidNumber = i;
    kid.KidTexturePrices.assign(info.skinPrices.begin(), info.skinPrices.end());
    eng::Object& model = stageModel(e, stage, info, kid);
    eng::Object& row = skinRow(e, canvas, i, info, kid, screen);
    // The first character is on show when the screen opens.
    model.setActive(i == 0);
    row.setActive(i == 0);
    kid.Kid = model.handle();
    kid.KidTexturePanel = row.handle();
    screen.Kids.push_back(std::move(kid));

    uiButton(e, "CharacterButton" + std::to_string(i), canvas, -540.0f + 180.0f * i, kCharacterButtonY, 160, 90,
             info.name)
        .bind(screen, "SelectKid", i);
  }

  eng::Button& buy = uiButton(e, "BuySkinButton", canvas, 470, -40, 240, 90, "Buy");
  buy.bind(screen, "BuyKidTextures");
  buy.object().setActive(false);
  eng::Button& select = uiButton(e, "SelectButton", canvas, 470, -40, 240, 90, "Select");
  select.bind(screen, "NextClicked");
  uiButton(e, "BackButton", canvas, -560, -310, 140, 70, "Back").bind(screen, "BackButtonClicked");

  eng::Object& store = coinStorePanel(e, canvas);

  eng::Object& loading = uiLoadingOverlay(e, canvas);

  screen.KidBuyButton = buy.object().handle();
  screen.SelectButton = select.object().handle();
  screen.cashText = &coins;
  screen.Loading = loading.handle();
  screen.StorePanel = store.handle();
  addAdCaller(e, "AdsCaller", nullptr, AdsCallerKestrix::Selection);
}

}  // namespace content
