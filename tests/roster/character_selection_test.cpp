// The character selection screen on a small stage: seven characters with four skins, each
// with a row of skin buttons, locks and price labels.
#include <string>

#include "engine/store.h"
#include "engine/time.h"
#include "roster/CharacterSelectionNew.h"
#include "support/fixtures.h"

namespace {

// The roster size, so valid characters run from 0 to 6 and 7 is the first number outside it.
constexpr int kKids = 7;

// Slot 0 is free. The others cost more with both the character and the slot: character 2 pays 10 *
// 3 * 3 = 90 for slot 3, character 1 pays 10 * 2 * 2 = 40 for slot 2. Tests take their purse from
// here, so a changed formula moves both sides together.
int priceOf(int kid, int slot) { return slot == 0 ? 0 : 10 * (kid + 1) * slot; }

// Serves as the scene's build function, so each load makes a new set of objects and a new screen
// component. Everything starts in a known state: model and row 0 on, the other models and rows
// off, all skins off. A test can then tell what the screen switched itself.
void buildScreen(eng::Engine& e) {
  auto& screen = e.create("Screen").add<CharacterSelectionNew>();
  for (int i = 0; i < kKids; ++i) {
    KidsData kid;
    kid.name = "Kid" + std::to_string(i);
    kid.KidNumber = i;
    eng::Object& model = e.create("Model" + std::to_string(i));
    model.setActive(i == 0);
    kid.Kid = model.handle();
    eng::Object& row = e.create("Row" + std::to_string(i));
    row.setActive(i == 0);
    kid.KidTexturePanel = row.handle();
    for (int s = 0; s < 4; ++s) {
      // A child of its model and switched off, so a skin found on was switched on by the screen.
      eng::Object& skin = e.create("Kid" + std::to_string(i) + "Skin" + std::to_string(s), &model);
      skin.setActive(false);
      kid.KidSkins.push_back(skin.handle());
      kid.KidTextureLocks.push_back(e.create("Kid" + std::to_string(i) + "Lock" + std::to_string(s), &row).handle());
      kid.KidTexturePrices.push_back(priceOf(i, s));
      // Slot 0 gets no price label, which leaves KidPricesText one shorter than the locks and
      // prices: label index j belongs to slot j + 1.
      if (s > 0)
        kid.KidPricesText.push_back(
            &e.create("Kid" + std::to_string(i) + "Price" + std::to_string(s), &row).add<eng::Label>());
    }
    screen.Kids.push_back(kid);
  }
  // The buy button starts hidden and the select button starts shown; choosing a skin swaps them.
  eng::Object& buy = e.create("Buy");
  buy.setActive(false);
  screen.KidBuyButton = buy.handle();
  screen.SelectButton = e.create("Select").handle();
  screen.cashText = &e.create("Coins").add<eng::Label>();
  eng::Object& loading = e.create("Loading");
  loading.setActive(false);
  screen.Loading = loading.handle();
  eng::Object& store = e.create("Store");
  store.setActive(false);
  screen.StorePanel = store.handle();
}

// Each test starts on an empty in-memory store from EngineTest. Whatever the screen should find on
// entry, such as coins or owned skins, has to be stored before open() is called.
class CharacterSelectionTest : public testing_support::EngineTest {
 protected:
  // Registering only names the build functions; nothing is built until a load. The two one-object
  // scenes are where the back and next buttons lead, and the names must match the loading code
  // letter for letter.
  void SetUp() override {
    engine().addScene("MainMenu", [](eng::Engine& e) { e.create("Menu"); });
    engine().addScene("CharcterSelection", buildScreen);
    engine().addScene("ModeSelection", [](eng::Engine& e) { e.create("Modes"); });
  }
  // Reads the instance after the load, so the reference belongs to the screen just built. A test
  // that opens twice must go on with the second reference.
  CharacterSelectionNew& open() {
    engine().loadSceneNow("CharcterSelection");
    return *CharacterSelectionNew::instance;
  }
  // Looks at the object's own switch, not its parents', so a skin counts as shown even while its
  // model is hidden.
  static bool shown(const eng::Handle<eng::Object>& o) { return o->activeSelf(); }
  // The store key that marks a skin as owned when it holds 1: character 4, slot 2 is "Kid4Skin2".
  static std::string key(int kid, int slot) { return "Kid" + std::to_string(kid) + "Skin" + std::to_string(slot); }
};

TEST_F(CharacterSelectionTest, FirstEntryOwnsSkinZeroOfEveryCharacterAndShowsTheBalanceWithALeadingSpace) {
  CharacterSelectionNew& screen = open();
  for (int i = 0; i < kKids; ++i) {
    EXPECT_EQ(eng::store().getInt(key(i, 0)), 1) << i;
    for (int s = 1; s < 4; ++s) EXPECT_FALSE(eng::store().has(key(i, s))) << key(i, s);
  }
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(eng::store().getInt("SelectedCharacter", -1), 0);
  EXPECT_FALSE(eng::store().has("SelectedKidSkin"));
  EXPECT_EQ(screen.cashText->text, " 0");
}

// Entry chooses character 0 whatever was stored; a stored one outside the roster is said.
TEST_F(CharacterSelectionTest, EntryChoosesCharacterZeroAndSaysWhenTheStoredOneIsNoCharacter) {
  // One number past the roster, one below it and one inside it; only the first two may leave the
  // log line.
  for (int stored : {99, -1, 3}) {
    SCOPED_TRACE(stored);
    // Without this, the line logged for 99 would still be there when 3 is checked.
    eng::log::clear();
    eng::store().setInt("SelectedCharacter", stored);
    open();
    EXPECT_EQ(eng::store().getInt("SelectedCharacter", -1), 0);
    EXPECT_EQ(eng::log::contains("CharacterSelectionNew: the stored character " + std::to_string(stored) +
                                 " is not in the roster; character 0 is chosen"),
              stored != 3);
  }
}

TEST_F(CharacterSelectionTest, EntryShowsSkinZeroPricesInCyanAndUnlocksWhatIsOwned) {
  // Ownership and coins are stored before the screen opens, because entry is what reads them into
  // locks and label.
  eng::store().setInt(key(4, 2), 1);
  eng::store().setInt("Cash", 250);
  CharacterSelectionNew& screen = open();
  EXPECT_EQ(screen.cashText->text, " 250");
  for (int i = 0; i < kKids; ++i) {
    const KidsData& kid = screen.Kids[static_cast<size_t>(i)];
    EXPECT_TRUE(shown(kid.KidSkins[0])) << i;
    EXPECT_FALSE(shown(kid.KidSkins[1])) << i;
    for (int j = 0; j < 3; ++j) {
      // Label j carries the price of slot j + 1: for character 4 the last label reads 10 * 5 * 3 =
      // 150.
      EXPECT_EQ(kid.KidPricesText[static_cast<size_t>(j)]->text, std::to_string(priceOf(i, j + 1)));
      EXPECT_EQ(kid.KidPricesText[static_cast<size_t>(j)]->color, (eng::Color{0, 1, 1, 1}));
    }
    EXPECT_FALSE(shown(kid.KidTextureLocks[0])) << i;
    // Only character 4 had slot 2 stored as owned, so lock 2 is off for it alone.
    EXPECT_EQ(shown(kid.KidTextureLocks[2]), i != 4) << i;
    EXPECT_TRUE(shown(kid.KidTextureLocks[3])) << i;
  }
  // The models and rows keep their scene visibility until a character is picked.
  EXPECT_TRUE(shown(screen.Kids[0].Kid));
  EXPECT_FALSE(shown(screen.Kids[3].Kid));
}

TEST_F(CharacterSelectionTest, EntryStartsTimeAndReentryForgetsTheLastChoice) {
  // Stops time first, so the 1 found after entry can only have been set by the screen.
  eng::setTimeScale(0);
  CharacterSelectionNew& screen = open();
  EXPECT_EQ(eng::timeScale(), 1);
  screen.SelectKid(5);
  screen.SelectKidTextures(2);
  CharacterSelectionNew& again = open();
  EXPECT_EQ(eng::store().getInt("SelectedCharacter"), 0);
  EXPECT_EQ(eng::store().getInt("SelectedKidSkin"), 2);  // only a skin button writes it
  EXPECT_EQ(again.shownCharacter(), 0);
  // Character 5's model is hidden again, yet its skin 0 is switched on: entry prepares every
  // character, not just the one on show.
  EXPECT_TRUE(shown(again.Kids[5].KidSkins[0]));
}

TEST_F(CharacterSelectionTest, PickingACharacterShowsItInSkinZeroWithItsSkinRow) {
  CharacterSelectionNew& screen = open();
  // Character 0 now wears skin 1. The pick below has to undo that as well, which the loop over all
  // characters and skins checks.
  screen.SelectKidTextures(1);  // a skin not owned: the buy button is up
  screen.SelectKid(3);
  for (int i = 0; i < kKids; ++i) {
    const KidsData& kid = screen.Kids[static_cast<size_t>(i)];
    EXPECT_EQ(shown(kid.Kid), i == 3) << i;
    EXPECT_EQ(shown(kid.KidTexturePanel), i == 3) << i;
    // One skin in the whole roster may be on: skin 0 of character 3.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(shown(kid.KidSkins[static_cast<size_t>(s)]), i == 3 && s == 0);
  }
  EXPECT_FALSE(shown(screen.KidBuyButton));
  EXPECT_TRUE(shown(screen.SelectButton));
  EXPECT_EQ(eng::store().getInt("SelectedCharacter"), 3);
  EXPECT_EQ(screen.shownCharacter(), 3);
}

TEST_F(CharacterSelectionTest, PickingACharacterKeepsTheStoredSkinOnlyWhenThatCharacterOwnsIt) {
  // Character 4 owns slots 0 and 2, while character 3 owns slot 0 only. The same clicks on both
  // then differ just in ownership.
  eng::store().setInt(key(4, 2), 1);
  CharacterSelectionNew& screen = open();
  screen.SelectKid(3);
  screen.SelectKidTextures(2);
  EXPECT_EQ(eng::store().getInt("SelectedKidSkin"), 2);
  screen.SelectKid(3);  // select is back, with skin 0 on show
  EXPECT_TRUE(shown(screen.SelectButton));
  EXPECT_EQ(eng::store().getInt("SelectedKidSkin"), 0) << "a skin not bought must not be what the park wears";

  // The stored skin is 0 again here, so the 2 expected at the end comes from the click on
  // character 4's own skin.
  screen.SelectKid(4);
  screen.SelectKidTextures(2);
  screen.SelectKid(4);
  EXPECT_EQ(eng::store().getInt("SelectedKidSkin"), 2) << "an owned skin stays chosen";
}

TEST_F(CharacterSelectionTest, ASkinNotOwnedIsStoredAtOnceAndOffersTheBuyButtonInsteadOfSelect) {
  CharacterSelectionNew& screen = open();
  screen.SelectKid(2);
  screen.SelectKidTextures(3);
  // The choice is written before any purchase; picking the character again is what takes an unpaid
  // one back.
  EXPECT_EQ(eng::store().getInt("SelectedKidSkin"), 3);
  EXPECT_EQ(eng::store().getInt("SelectedCharacter"), 2);
  EXPECT_TRUE(shown(screen.Kids[2].KidSkins[3]));
  EXPECT_FALSE(shown(screen.Kids[2].KidSkins[0]));
  EXPECT_TRUE(shown(screen.KidBuyButton));
  EXPECT_FALSE(shown(screen.SelectButton));

  screen.SelectKidTextures(0);  // owned: never bought twice
  EXPECT_FALSE(shown(screen.KidBuyButton));
  EXPECT_TRUE(shown(screen.SelectButton));
}

TEST_F(CharacterSelectionTest, BuyingWithExactlyThePriceLeavesNoCoinsAndALabelWithoutTheSpace) {
  // Exactly 90 coins, the edge where a purchase must still go through.
  eng::store().setInt("Cash", priceOf(2, 3));
  CharacterSelectionNew& screen = open();
  screen.SelectKid(2);
  screen.SelectKidTextures(3);
  screen.BuyKidTextures();
  EXPECT_EQ(eng::store().getInt("Cash", -1), 0);
  // Entry writes the balance after a space, a purchase writes it bare, so the missing space shows
  // that the label was rewritten.
  EXPECT_EQ(screen.cashText->text, "0");
  EXPECT_EQ(eng::store().getInt(key(2, 3)), 1);
  EXPECT_FALSE(shown(screen.Kids[2].KidTextureLocks[3]));
  EXPECT_FALSE(shown(screen.KidBuyButton));
  EXPECT_TRUE(shown(screen.SelectButton));
  EXPECT_FALSE(shown(screen.StorePanel));
}

TEST_F(CharacterSelectionTest, OneCoinShortOpensTheStorePanelAndChangesNothing) {
  // 89 coins for a skin of 90, the largest balance that must be refused.
  eng::store().setInt("Cash", priceOf(2, 3) - 1);
  CharacterSelectionNew& screen = open();
  screen.SelectKid(2);
  screen.SelectKidTextures(3);
  screen.BuyKidTextures();
  EXPECT_TRUE(eng::log::contains("go to Store"));
  EXPECT_TRUE(shown(screen.StorePanel));
  EXPECT_EQ(eng::store().getInt("Cash"), priceOf(2, 3) - 1);
  // Still entry's text with its leading space: a refused purchase leaves the label alone.
  EXPECT_EQ(screen.cashText->text, " " + std::to_string(priceOf(2, 3) - 1));
  EXPECT_FALSE(eng::store().has(key(2, 3)));
  EXPECT_TRUE(shown(screen.Kids[2].KidTextureLocks[3]));
  EXPECT_TRUE(shown(screen.KidBuyButton));
  EXPECT_FALSE(shown(screen.SelectButton));
}

TEST_F(CharacterSelectionTest, WithoutItsCoinLabelTheScreenStillOwnsSkinZeroAndAPurchaseKeepsTheSkinItPaidFor) {
  // The label is taken away inside the build function, so the screen's entry already runs without
  // it.
  engine().addScene("NoCoinLabel", [](eng::Engine& e) {
    buildScreen(e);
    e.find("Screen")->get<CharacterSelectionNew>()->cashText = {};
  });
  eng::store().setInt("Cash", priceOf(1, 2));
  engine().loadSceneNow("NoCoinLabel");
  CharacterSelectionNew& screen = *CharacterSelectionNew::instance;
  EXPECT_TRUE(eng::log::contains("CharacterSelectionNew: no coin label in the scene"));
  // Character 6 is the last in the roster, so its owned and unlocked skin 0 shows that entry went
  // through everyone despite the missing label.
  EXPECT_EQ(eng::store().getInt(key(6, 0)), 1);
  EXPECT_FALSE(shown(screen.Kids[6].KidTextureLocks[0]));

  screen.SelectKid(1);
  screen.SelectKidTextures(2);
  // Called by name, the way a button bound to a method name reaches it.
  screen.call("BuyKidTextures");
  EXPECT_EQ(eng::store().getInt("Cash", -1), 0);
  EXPECT_EQ(eng::store().getInt(key(1, 2)), 1);
  EXPECT_FALSE(shown(screen.Kids[1].KidTextureLocks[2]));
  EXPECT_TRUE(shown(screen.SelectButton));
}

TEST_F(CharacterSelectionTest, BackLoadsTheMainMenuInTheSameFrameAndNextLoadsAfterFourSeconds) {
  open().BackButtonClicked();
  frames(1);
  EXPECT_EQ(engine().sceneName(), "MainMenu");

  // Back has left the selection scene, so the next button needs a newly loaded one.
  CharacterSelectionNew& screen = open();
  screen.NextClicked();
  EXPECT_TRUE(shown(screen.Loading));
  // The two waits bracket the delay: at 3.95 s the old scene must still be there, and the last
  // 0.05 s completes the four.
  seconds(3.95f);
  EXPECT_EQ(engine().sceneName(), "CharcterSelection");
  seconds(0.05f);
  EXPECT_EQ(engine().sceneName(), "ModeSelection");
}

TEST_F(CharacterSelectionTest, ACharacterOrSkinOutsideTheRosterIsAnErrorAndChangesNothing) {
  CharacterSelectionNew& screen = open();
  // 7 and 4 are the first numbers past the ends, as characters run 0 to 6 and slots 0 to 3.
  screen.SelectKid(7);
  screen.SelectKidTextures(4);
  EXPECT_TRUE(eng::log::contains("CharacterSelectionNew: no character 7"));
  EXPECT_TRUE(eng::log::contains("CharacterSelectionNew: no skin slot 4"));
  EXPECT_EQ(eng::store().getInt("SelectedCharacter"), 0);
  EXPECT_FALSE(eng::store().has("SelectedKidSkin"));
  EXPECT_TRUE(shown(screen.Kids[0].Kid));
}

}  // namespace
