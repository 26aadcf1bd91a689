// The game's own scenes: each builds cleanly, keeps the button naming contract, and the chain
// from the launch scene to the park delivers the chosen character, skin and start point.
#include <set>
#include <string>

#include "characters/RadarScript.h"
#include "content/builders.h"
#include "content/game_scenes.h"
#include "engine/animation.h"
#include "engine/character.h"
#include "engine/physics.h"
#include "engine/store.h"
#include "engine/time.h"
#include "park/GameManagerScript.h"
#include "park/SoundManager.h"
#include "roster/CharacterData.h"
#include "roster/SkinSelection.h"
#include "roster/hatSelectionScriptBoy.h"
#include "support/fixtures.h"

namespace {

using testing_support::isActive;
using testing_support::labelText;
using testing_support::press;

// Kept in build order, because the first test compares each entry's place with sceneIndex.
// "CharcterSelection" is the spelling the scene is registered under, so changing it here alone
// would break every load by that name.
const char* const kScenes[] = {"Launch", "MainMenu", "CharcterSelection", "ModeSelection", "Level1"};

class SceneChainTest : public content_test::GameScenesTest {
 protected:
  // Returns the formatted lines instead of a count, so a failed comparison with an empty vector
  // prints the messages. It covers whatever the log has gathered since it was last cleared.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const eng::LogLine& l : eng::log::lines())
      if (l.level == eng::LogLevel::Error) out.push_back(eng::log::format(l));
    return out;
  }
  // ASSERT_TRUE returns from this helper only, not from the test that called it: after a failed
  // press the test goes on, and its later checks may fail as a result.
  void pressOrFail(const std::string& name) { ASSERT_TRUE(press(name)) << "no active button " << name; }
};

TEST_F(SceneChainTest, TheScenesAreInBuildOrderWithTheMainMenuAtOne) {
  for (int i = 0; i < 5; ++i) EXPECT_EQ(engine().sceneIndex(kScenes[i]), i);
}

TEST_F(SceneChainTest, EverySceneBuildsAndRunsWithoutAnErrorAndNamesEachButtonOnce) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    // Cleared for each scene, so that an error is charged to the scene named in the trace and not
    // to one loaded before it.
    eng::log::clear();
    engine().loadSceneNow(scene);
    frames(2);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    // The set is new for each scene: a button name may come back in another scene, but within one
    // scene a press by name has to be unambiguous.
    std::set<std::string> names;
    for (const auto& o : engine().objects())
      if (o && o->get<eng::Button>()) {
        // insert gives second == false when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(names.insert(o->name).second) << "two buttons named " << o->name;
      }
  }
}

TEST_F(SceneChainTest, TheParkOffersAStartPointForEveryNumberTheStartPointScreenOffers) {
  engine().loadSceneNow("ModeSelection");
  // Counts upward from StartPointButton0 and stops at the first missing number, so the numbers
  // must run without a gap: buttons 0 to 13 give 14, but with number 5 missing the count would end
  // at 5.
  int buttons = 0;
  while (engine().find("StartPointButton" + std::to_string(buttons))) ++buttons;
  EXPECT_GE(buttons, 14);
  engine().loadSceneNow("Level1");
  frames(1);
  // The button's number serves as the index of the start point, as the visit below shows with
  // button 6 and startPoints()[6]. All three counts must therefore agree, or a button would point
  // past the end of a list.
  EXPECT_EQ(GameManagerScript::instance->CharacterPositions.size(), static_cast<size_t>(buttons));
  EXPECT_EQ(content::startPoints().size(), static_cast<size_t>(buttons));
}

TEST_F(SceneChainTest, EveryCharacterHasAWalkingAndASeatedModelWithFourSkins) {
  engine().loadSceneNow("Level1");
  frames(1);
  GameManagerScript& gm = *GameManagerScript::instance;
  // The loop below indexes both lists with the same i, so the sizes are asserted first; entry i of
  // one list is the walking model and entry i of the other the seated model.
  ASSERT_EQ(gm.Characters.size(), 7u);
  ASSERT_EQ(gm.FakeCharacters.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    eng::Object& walking = *gm.Characters[i];
    EXPECT_EQ(walking.tag, "Player");
    ASSERT_NE(walking.get<eng::Body>(), nullptr);
    EXPECT_TRUE(walking.get<eng::Body>()->kinematic);
    EXPECT_NE(walking.get<eng::BoxCollider>(), nullptr);
    // The models in the list keep their controller, input and head look off. The visit below finds
    // the controller enabled on the chosen copy, so switching it on belongs to the choice and not
    // to the model.
    EXPECT_FALSE(walking.get<eng::CharacterController>()->enabled());
    EXPECT_FALSE(walking.get<eng::CharacterInput>()->enabled());
    EXPECT_FALSE(walking.get<eng::HeadLook>()->enabled());
    // Children are found by position: child 0 keeps the skins and child 2 is the radar point. The
    // visit below reads the same places on the copy, so a child inserted before them breaks both
    // tests.
    auto* keeper = walking.child(0)->get<hatSelectionScriptBoy>();
    ASSERT_NE(keeper, nullptr);
    ASSERT_EQ(keeper->Characters.size(), 4u);
    for (const auto& skin : keeper->Characters) {
      ASSERT_NE(skin->get<CharacterData>(), nullptr);
      EXPECT_TRUE(skin->get<CharacterData>()->HeadTrackObj);
    }
    EXPECT_EQ(walking.child(2)->name, "RadarPoint");

    auto* seated = gm.FakeCharacters[i]->get<SkinSelection>();
    ASSERT_NE(seated, nullptr);
    ASSERT_EQ(seated->CharactersSkins.size(), 4u);
    for (const auto& skin : seated->CharactersSkins) EXPECT_NE(skin->get<eng::Animator>(), nullptr);
  }
  // Prices are checked from skin 1 on, since skin 0 is worn without being bought. The lower bound
  // of 10 is also what makes a purchase with no coins fall short in the store panel test.
  for (const content::CharacterInfo& c : content::roster())
    for (int s = 1; s < 4; ++s) {
      EXPECT_GE(c.skinPrices[static_cast<size_t>(s)], 10) << c.name;
      EXPECT_LE(c.skinPrices[static_cast<size_t>(s)], 500) << c.name;
    }
}

TEST_F(SceneChainTest, AVisitFromTheLaunchSceneToTheParkWearsTheChosenCharacterSkinAndStartPoint) {
  engine().loadSceneNow("Launch");
  // Brackets the launch delay: the scene must still be there at 2.9 s and gone by 3.1 s.
  seconds(2.9f);
  EXPECT_EQ(engine().sceneName(), "Launch");
  seconds(0.2f);
  ASSERT_EQ(engine().sceneName(), "MainMenu");
  EXPECT_EQ(labelText("CoinText"), "0");

  pressOrFail("PlayButton");
  // The next scene must have arrived within 4.05 s of the press; no earlier moment is checked
  // here, unlike on the launch screen.
  seconds(4.05f);
  ASSERT_EQ(engine().sceneName(), "CharcterSelection");
  // The leading space belongs to the text this screen starts with. After a purchase the same label
  // is expected without it, as the skin test below shows.
  EXPECT_EQ(labelText("CoinText"), " 0");
  pressOrFail("CharacterButton3");
  // The name carries two numbers, the character's and then the skin's: this is skin 0 of character
  // 3.
  pressOrFail("Kid3SkinButton0");
  EXPECT_EQ(eng::store().getInt("SelectedCharacter"), 3);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(eng::store().getInt("SelectedKidSkin", -1), 0);
  pressOrFail("SelectButton");
  seconds(4.05f);
  ASSERT_EQ(engine().sceneName(), "ModeSelection");

  pressOrFail("StartPointButton6");
  pressOrFail("NextButton");
  seconds(4.05f);
  ASSERT_EQ(engine().sceneName(), "Level1");
  frames(1);

  GameManagerScript& gm = *GameManagerScript::instance;
  eng::Object& player = *gm.SelectedCharacter;
  EXPECT_EQ(player.name, "Leo(Clone)");
  EXPECT_TRUE(eng::nearlyEqual(player.position(), content::startPoints()[6].position));
  eng::Object& skins = *player.child(0);
  // The model has four skins, but the copy in the park keeps only the worn one. That is why
  // child(0) is the worn skin whatever its number is.
  ASSERT_EQ(skins.childCount(), 1u);
  EXPECT_EQ(skins.child(0)->name, "Skin0");
  ASSERT_TRUE(gm.FakeCharacter);
  EXPECT_EQ(gm.FakeCharacter->name, "SeatedSkin0");
  EXPECT_EQ(gm.FakeCharacter->parent()->name, "Leo_Seated(Clone)");
  // The radar must follow the radar point of this copy, not the one on the model it was copied
  // from.
  EXPECT_EQ(RadarScript::helpTransform.get(), player.child(2));
  EXPECT_TRUE(player.get<eng::CharacterController>()->enabled());
  EXPECT_TRUE(eng::log::contains("Selected Skin: 0"));

  pressOrFail("PauseButton");
  EXPECT_TRUE(isActive("PauseDial"));
  EXPECT_EQ(eng::timeScale(), 0);
  pressOrFail("ResumeButton");
  EXPECT_FALSE(isActive("PauseDial"));
  EXPECT_EQ(eng::timeScale(), 1);
  // Restarting out of a pause is the hard case: time stands at scale 0 and has to be back at 1
  // once the scene has been loaded again.
  pressOrFail("PauseButton");
  pressOrFail("RestartButton");
  frames(2);
  EXPECT_EQ(engine().sceneName(), "Level1");
  EXPECT_EQ(eng::timeScale(), 1);
  // gm and player were bound before the restart, so the new scene's objects are reached through
  // instance again.
  EXPECT_EQ(GameManagerScript::instance->SelectedCharacter->name, "Leo(Clone)");
  EXPECT_TRUE(
      eng::nearlyEqual(GameManagerScript::instance->SelectedCharacter->position(), content::startPoints()[6].position));
}

TEST_F(SceneChainTest, ASkinBoughtOnTheSelectionScreenIsWornInThePark) {
  const content::CharacterInfo& max = content::roster()[5];
  // Exactly the price of skin 2, so the purchase succeeds and must leave 0.
  eng::store().setInt("Cash", max.skinPrices[2]);
  engine().loadSceneNow("CharcterSelection");
  pressOrFail("CharacterButton5");
  pressOrFail("Kid5SkinButton2");
  EXPECT_FALSE(isActive("SelectButton"));
  pressOrFail("BuySkinButton");
  EXPECT_EQ(eng::store().getInt("Cash", -1), 0);
  EXPECT_EQ(labelText("CoinText"), "0");
  EXPECT_FALSE(isActive("Kid5Lock2"));
  EXPECT_FALSE(isActive("Kid5PriceText2")) << "the price goes with the lock";
  // Only the bought skin loses its price; its neighbour still shows one.
  EXPECT_EQ(labelText("Kid5PriceText1"), std::to_string(max.skinPrices[1]));

  // Writes the start point straight to the store, in place of a press on StartPointButton13.
  eng::store().setInt("ModeNo", 13);
  engine().loadSceneNow("Level1");
  frames(2);
  eng::Object& player = *GameManagerScript::instance->SelectedCharacter;
  EXPECT_EQ(player.name, "Max(Clone)");
  ASSERT_EQ(player.child(0)->childCount(), 1u);
  EXPECT_EQ(player.child(0)->child(0)->name, "Skin2");
  EXPECT_EQ(GameManagerScript::instance->FakeCharacter->name, "SeatedSkin2");
  EXPECT_TRUE(eng::nearlyEqual(player.position(), content::startPoints()[13].position));
}

TEST_F(SceneChainTest, ASkinNotBoughtIsNeverWornInThePark) {
  // Checks the walking copy and the seated one together, since both have to fall back to skin 0.
  auto wornInPark = [&](const std::string& character) {
    frames(2);
    const GameManagerScript& gm = *GameManagerScript::instance;
    EXPECT_EQ(gm.SelectedCharacter->name, character + "(Clone)");
    EXPECT_EQ(gm.SelectedCharacter->child(0)->child(0)->name, "Skin0");
    EXPECT_EQ(gm.FakeCharacter->name, "SeatedSkin0");
  };
  // A skin button of a skin not owned, then the character's own button: select is back, for skin 0.
  engine().loadSceneNow("CharcterSelection");
  pressOrFail("CharacterButton2");
  pressOrFail("Kid2SkinButton3");
  pressOrFail("CharacterButton2");
  EXPECT_TRUE(isActive("SelectButton"));
  engine().loadSceneNow("Level1");
  {
    // The inner braces end this trace before the second half, so a failure there is not labelled
    // with both.
    SCOPED_TRACE("chosen on the selection screen");
    wornInPark(content::roster()[2].name);
  }
  // A skin bought for one character is not the next one's after a change of character in the park.
  eng::store().setInt("SelectedCharacter", 5);
  // Marks skin 2 of character 5 as owned. Nothing is stored for skin 2 of character 6, so the
  // stored choice of 2 must not carry over to that character.
  eng::store().setInt("Kid5Skin2", 1);
  eng::store().setInt("SelectedKidSkin", 2);
  engine().loadSceneNow("Level1");
  frames(1);
  pressOrFail("CharactersButton");
  pressOrFail("ChangeCharacterButton6");
  SCOPED_TRACE("after a change of character");
  wornInPark(content::roster()[6].name);
}

TEST_F(SceneChainTest, AShortPurchaseOpensTheStorePanel) {
  engine().loadSceneNow("CharcterSelection");
  pressOrFail("CharacterButton0");
  pressOrFail("Kid0SkinButton1");
  // No cash has been stored and the cheapest skin costs at least 10, so the purchase falls short.
  pressOrFail("BuySkinButton");
  EXPECT_TRUE(isActive("StorePanel"));
  EXPECT_TRUE(eng::log::contains("go to Store"));
}

TEST_F(SceneChainTest, AChangeOfCharacterInTheParkKeepsTheStartPoint) {
  eng::store().setInt("ModeNo", 10);
  engine().loadSceneNow("Level1");
  frames(1);
  pressOrFail("CharactersButton");
  pressOrFail("ChangeCharacterButton6");
  frames(2);
  eng::Object& player = *GameManagerScript::instance->SelectedCharacter;
  EXPECT_EQ(player.name, "Sara(Clone)");
  EXPECT_TRUE(eng::nearlyEqual(player.position(), content::startPoints()[10].position));
}

TEST_F(SceneChainTest, HomeFromThePauseDialogReturnsToTheMainMenuWithTimeRunning) {
  engine().loadSceneNow("Level1");
  frames(1);
  pressOrFail("PauseButton");
  // Leaving from the dialog skips the resume button, so the way home must itself set the time
  // scale back to 1.
  pressOrFail("HomeButton");
  frames(1);
  EXPECT_EQ(engine().sceneName(), "MainMenu");
  EXPECT_EQ(eng::timeScale(), 1);
}

TEST_F(SceneChainTest, TheParkSoundManagerHoldsItsEightSourcesAndStopsThemAll) {
  engine().loadSceneNow("Level1");
  frames(1);
  SoundManager& sounds = *SoundManager::instance;
  // Written out by hand: a source added to SoundManager is checked only once it is listed here.
  const SoundManager::Source* all[] = {&sounds.ElephantSound, &sounds.HorseSound,    &sounds.SlidSound,
                                       &sounds.SlideEndSound, &sounds.SwimmingSound, &sounds.AudienceSound,
                                       &sounds.yahooosound,   &sounds.LiftSound};
  for (const auto* s : all) {
    ASSERT_TRUE(*s);
    (*s)->play();
  }
  sounds.StopAllSounds();
  for (const auto* s : all) EXPECT_FALSE((*s)->playing());
}

}  // namespace
