// The character selection ("CharcterSelection"), with i = 0 … 6 the character index and
// s = 0 … 3 the skin slot.
// Buttons: "CharacterButton<i>"; in each character's skin row "SkinPanel<i>":
//   "Kid<i>SkinButton<s>"; "BuySkinButton" (shown while a skin not owned is on show),
//   "SelectButton" (confirms and moves on), "BackButton".
// Labels: "CoinText"; "Kid<i>PriceText<s>" for s = 1 … 3 on the skin buttons; "TitleText",
//   "LoadingText"; every button also shows its caption as a label of the
//   same name.
// Other objects: "Stage" with the models "Kid_<Name>" and their variants "<Name>Skin<s>",
//   the lock icons "Kid<i>Lock<s>" (the price label of the slot sits on its lock, so both go
//   once the skin is bought), "CharacterRow", the ticks "ChosenCharacterMark" and
//   "ChosenSkinMark" on the buttons of the character and skin on show, "StorePanel" (the coin
//   store of coin_store.cpp, opened when coins are short),
//   "CharacterSelection" (CharacterSelectionNew), "Loading", "CheckInternetConnectivity" and
//   "AdsCaller" (the selection interstitial caller).
#include <cmath>
#include <string>
#include <vector>

#include "content/ad_kit.h"
#include "content/ambience.h"
#include "characters/IKScriptSelection.h"
#include "content/builders.h"
#include "content/coin_feedback.h"
#include "content/figures/figures.h"
#include "content/icons.h"
#include "engine/character.h"
#include "engine/inspect.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "roster/CharacterSelectionNew.h"

namespace content {

namespace {

constexpr eng::Color kButtonColour{1.0f, 0.8f, 0.1f, 1};
constexpr eng::Color kChosenColour{0.45f, 0.95f, 0.45f, 1};
// The character buttons' names, small enough to leave the tick in the corner clear.
constexpr float kNameSize = 36;

// The tick and the colour that mark one button of a group as the chosen one.
class ChoiceMark {
 public:
  ChoiceMark(eng::Engine& e, const std::string& name, eng::Object& parent) {
    eng::Image& tick = uiImage(e, name, parent, 0, 0, kTick, kTick);
    tick.picture = icon(Icon::Tick);
    mark_ = tick.object().handle();
  }
  void add(eng::Button& b) { buttons_.push_back(b.object().handle()); }
  // Puts the mark on `chosen` (one of the group's buttons), in its top-left corner, clear of
  // the caption centred on it.
  void choose(eng::Object& chosen) {
    for (const auto& h : buttons_)
      if (eng::Object* b = h.get())
        if (eng::Image* image = b->get<eng::Image>()) image->color = b == &chosen ? kChosenColour : kButtonColour;
    eng::Object* mark = mark_.get();
    const eng::UiRect* rect = chosen.get<eng::UiRect>();
    if (!mark || !rect) return;
    mark->setParent(&chosen, false);
    const float inset = kTick / 2 + 2;
    mark->localPosition = {-rect->width / 2 + inset, rect->height / 2 - inset, 0};
  }
  eng::Object* button(size_t i) const { return i < buttons_.size() ? buttons_[i].get() : nullptr; }

 private:
  // A corner's badge: the character buttons' captions keep below it (kNameSize).
  static constexpr float kTick = 24;
  eng::Handle<eng::Object> mark_;
  std::vector<eng::Handle<eng::Object>> buttons_;
};

// Frames the figure on show the way a dressing-up screen does: from head to toe, large, in the
// space between the character row above and the skin row below, whatever its height; the
// camera eases over when another character comes on.
class StageFraming : public eng::Behaviour {
 public:
  struct Figure {
    eng::Handle<eng::Object> model;
    float height;
  };
  std::vector<Figure> figures;
  // Of the screen's height, what the figure fills, and where its middle sits (0 the top).
  static constexpr float kFill = 0.5f, kMiddle = 0.49f;

  void everyFrame() override {
    const Figure* shown = nullptr;
    for (const Figure& f : figures)
      if (const eng::Object* m = f.model.get(); m && m->activeSelf()) shown = &f;
    const eng::Camera* camera = object().get<eng::Camera>();
    if (!shown || !camera) return;
    const float h = shown->height * 1.08f;  // hair and a little room above it
    const float halfView = std::tan(camera->fieldOfView * eng::kDegToRad / 2);
    const float distance = h / (2 * halfView * kFill);
    // The figure's middle sits a little below the screen's: the camera looks over it.
    const float middle = h / 2, lift = (kMiddle - 0.5f) * 2 * halfView * distance;
    const eng::Vec3 target{0, middle + lift, 0};
    const eng::Vec3 place{0, middle + lift + distance * 0.08f, -distance};
    const float k = framed_ ? 1 - std::exp(-6 * eng::deltaTime()) : 1;
    object().localPosition = object().localPosition + (place - object().localPosition) * k;
    object().lookAt(target);
    framed_ = true;
    height = shown->height;
  }
  void inspect(eng::Inspector& in) const override { in.field("height", height); }
  float height = 0;  // of the figure framed

 private:
  bool framed_ = false;
};

eng::Object& stageModel(eng::Engine& e, eng::Object& stage, int index, const CharacterInfo& info, KidsData& kid) {
  eng::Object& model = e.create(std::string("Kid_") + info.name, &stage);
  // The model faces the player as it comes on, then turns on the stage, a full turn every twelve
  // seconds, to show every side of it.
  model.localRotation = eng::Quat::euler(0, 180, 0);
  eng::tweenRotateBy(model, {0, 360, 0}, eng::TweenSettings{12, 0, eng::Ease::Linear, eng::Loop::Restart, ""});
  for (int s = 0; s < 4; ++s) {
    eng::Object& skin = e.create(std::string(info.name) + "Skin" + std::to_string(s), &model);
    dressFigure(skin, index, s);
    // Posed on the stage, its head held at the angle that looks out at the player.
    auto& anim = skin.add<eng::Animator>();
    anim.controller = figures::controllerOf(figures::Controller::Stage);
    anim.avatar = figures::avatarOf(index);
    auto& rig = skin.add<IKScriptSelection>();
    rig.animator = anim;
    rig.rot = eng::Quat::euler(-8, 0, 0);
    // As the stage turns it away, it keeps its face turned to the player's side.
    skin.add<eng::HeadLook>().target = stage.find("StageCamera");
    skin.setActive(false);
    kid.KidSkins.push_back(skin.handle());
  }
  return model;
}

// The skin buttons of one character, along the bottom, below the figure.
eng::Object& skinRow(eng::Engine& e, eng::Object& canvas, int i, const CharacterInfo& info, KidsData& kid,
                     CharacterSelectionNew& screen, const std::shared_ptr<ChoiceMark>& marks) {
  eng::Object& row = uiPanel(e, "SkinPanel" + std::to_string(i), canvas, 0, -270, 900, 150);
  pin(row, eng::UiAnchor::bottom());
  const std::string kidName = "Kid" + std::to_string(i);
  for (int s = 0; s < 4; ++s) {
    eng::Button& button = uiButton(e, kidName + "SkinButton" + std::to_string(s), row, -330.0f + 220.0f * s, 0, 200,
                                   124, info.skins[static_cast<size_t>(s)]);
    button.object().get<eng::Label>()->maxSize = 24;
    button.bind(screen, "SelectKidTextures", s);
    marks->add(button);
    button.onPressCode.push_back([marks, self = button.object().handle()] {
      if (eng::Object* b = self.get()) marks->choose(*b);
    });
    eng::Object& slot = button.object();
    eng::Image& lock = uiImage(e, kidName + "Lock" + std::to_string(s), slot, 72, 34, 40, 40);
    lock.picture = icon(Icon::Lock);
    kid.KidTextureLocks.push_back(lock.object().handle());
    if (s > 0) {
      // On the lock, below the skin's name: the price shows as long as the lock does.
      eng::Label& price = uiLabel(e, kidName + "PriceText" + std::to_string(s), lock.object(), -72, -78, 160, 36, "");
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
  auto& framing = camera.add<StageFraming>();
  e.create("StageLight", &stage).localPosition = {2, 5, -3};

  addMenuMusic(e);
  // Back and the coins along the top with the title; the characters below them; the figure in
  // the middle, its skins along the bottom and the button that takes it on the right.
  eng::Object& canvas = uiCanvas(e);
  eng::Object& title = uiLabel(e, "TitleText", canvas, 0, 320, 520, 60, "Choose your character").object();
  pin(title, eng::UiAnchor::top());
  inPortrait(title, eng::UiAnchor::top(), 0, -125);
  pin(uiCoinIcon(e, "CoinIcon", canvas, 420, 310, 56, 56).object(), eng::UiAnchor::topRight());
  eng::Label& coins = uiLabel(e, "CoinText", canvas, 530, 310, 150, 56, "");
  coins.object().add<CoinCounter>();
  pin(coins.object(), eng::UiAnchor::topRight());

  auto& screen = e.create("CharacterSelection").add<CharacterSelectionNew>();

  eng::Object& characterRow = pin(uiPanel(e, "CharacterRow", canvas, 0, 230, 1300, 100), eng::UiAnchor::top());
  characterRow.get<eng::Image>()->color = {0, 0, 0, 0};
  inPortrait(characterRow, eng::UiAnchor::top(), 0, -200);
  auto characterMarks = std::make_shared<ChoiceMark>(e, "ChosenCharacterMark", characterRow);
  std::vector<std::shared_ptr<ChoiceMark>> skinMarks;

  for (int i = 0; i < kCharacterCount; ++i) {
    const CharacterInfo& info = roster()[static_cast<size_t>(i)];
    KidsData kid;
    kid.name = info.name;
    kid.KidNumber = i;
    kid.KidTexturePrices.assign(info.skinPrices.begin(), info.skinPrices.end());
    eng::Object& model = stageModel(e, stage, i, info, kid);
    auto marks = std::make_shared<ChoiceMark>(e, "ChosenSkinMark" + std::to_string(i), canvas);
    eng::Object& row = skinRow(e, canvas, i, info, kid, screen, marks);
    // The first character is on show when the screen opens.
    model.setActive(i == 0);
    row.setActive(i == 0);
    kid.Kid = model.handle();
    framing.figures.push_back({model.handle(), info.height});
    kid.KidTexturePanel = row.handle();
    screen.Kids.push_back(std::move(kid));

    eng::Button& button =
        uiButton(e, "CharacterButton" + std::to_string(i), characterRow, -540.0f + 180.0f * i, 0, 160, 90, info.name);
    button.object().get<eng::Label>()->maxSize = kNameSize;
    button.bind(screen, "SelectKid", i);
    characterMarks->add(button);
    // Choosing a character shows its first skin.
    button.onPressCode.push_back([characterMarks, marks, self = button.object().handle()] {
      if (eng::Object* b = self.get()) characterMarks->choose(*b);
      if (eng::Object* first = marks->button(0)) marks->choose(*first);
    });
    if (eng::Object* first = marks->button(0)) marks->choose(*first);
    skinMarks.push_back(std::move(marks));
  }
  if (eng::Object* first = characterMarks->button(0)) characterMarks->choose(*first);

  eng::Button& buy = uiButton(e, "BuySkinButton", canvas, 470, -40, 240, 90, "Buy");
  buy.bind(screen, "BuyKidTextures");
  buy.object().setActive(false);
  eng::Button& select = uiButton(e, "SelectButton", canvas, 470, -40, 240, 90, "Select");
  select.bind(screen, "NextClicked");
  for (eng::Button* b : {&buy, &select}) {
    pin(b->object(), eng::UiAnchor::right());
    inPortrait(b->object(), eng::UiAnchor::bottom(), 0, 240);
  }
  pin(uiButton(e, "BackButton", canvas, -560, 310, 140, 70, "Back").object(), eng::UiAnchor::topLeft())
      .get<eng::Button>()
      ->bind(screen, "BackButtonClicked");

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
