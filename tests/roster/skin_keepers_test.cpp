// The two skin keepers on small models: a walking model with a skin holder over four
// variants, and a seated model with four seated variants.
#include <string>

#include "engine/animation.h"
#include "engine/character.h"
#include "engine/input.h"
#include "engine/store.h"
#include "park/GameManagerScript.h"
#include "roster/CharacterData.h"
#include "roster/SkinSelection.h"
#include "roster/hatSelectionScriptBoy.h"
#include "support/fixtures.h"

namespace {

// Builds the two models as templates, which the tests copy once the store holds the character and
// skin they want. A keeper leaves one variant and removes the others, so most checks look at which
// children remain.
class SkinKeeperTest : public testing_support::EngineTest {
 protected:
  // The root carries the controller, the input and the head look, and its child 0 is the holder
  // with the keeper. The keeper refers to parts of the same template, and in a copy those
  // references have to lead to the copy's own parts, as the lookFrom check below shows.
  eng::Object& walkingTemplate() {
    eng::Object& root = engine().createTemplate("Walker");
    auto& controller = root.add<eng::CharacterController>();
    // Controller, input and head look start disabled, and the keeper enables them after the first
    // frame. The first-frame test depends on this starting state.
    controller.setEnabled(false);
    auto& input = root.add<eng::CharacterInput>();
    input.setEnabled(false);
    auto& look = root.add<eng::HeadLook>();
    look.setEnabled(false);
    eng::Object& holder = engine().create("Skins", &root);
    auto& keeper = holder.add<hatSelectionScriptBoy>();
    for (int s = 0; s < 4; ++s) {
      eng::Object& v = engine().create("Skin" + std::to_string(s), &holder);
      // Each variant has its own head point as child 0, so the head look can be checked against
      // the variant that was kept.
      v.add<CharacterData>().HeadTrackObj = engine().create("HeadPoint", &v).handle();
      // Variant 0 alone starts active, so wearing another one takes switching it on as well as
      // removing the rest.
      v.setActive(s == 0);
      keeper.Characters.push_back(v.handle());
    }
    // The root has no Animator yet. The keeper adds one during the first frame and gives it this
    // controller and avatar.
    keeper.controller = locomotion;
    keeper.avatar = avatar;
    keeper.thirdPersonController = &controller;
    keeper.thirdPersonInput = &input;
    keeper.headTrack = &look;
    return root;
  }
  // Here the keeper sits on the root with the variants as direct children. None of them starts
  // active, so even skin 0 has to be switched on.
  eng::Object& seatedTemplate() {
    eng::Object& root = engine().createTemplate("Seated");
    auto& keeper = root.add<SkinSelection>();
    for (int s = 0; s < 4; ++s) {
      eng::Object& v = engine().create("SeatedSkin" + std::to_string(s), &root);
      v.add<eng::Animator>();
      v.setActive(false);
      keeper.CharactersSkins.push_back(v.handle());
    }
    return root;
  }
  // Comparing the full list of names catches a variant left over as well as one that is missing.
  static std::vector<std::string> childNames(const eng::Object& o) {
    std::vector<std::string> names;
    for (const eng::Object* c : o.children()) names.push_back(c->name);
    return names;
  }

  // The fixture keeps both assets so that a test can compare the pointers: the animator must hold
  // these very objects, not equal ones.
  std::shared_ptr<const eng::AnimController> locomotion =
      std::make_shared<const eng::AnimController>(eng::AnimController{"Locomotion"});
  std::shared_ptr<const eng::Avatar> avatar = std::make_shared<const eng::Avatar>(eng::Avatar{"KidAvatar"});
};

TEST_F(SkinKeeperTest, WithNoStoredSkinBothModelsKeepSkinZero) {
  eng::Object& walker = engine().copy(walkingTemplate());
  auto& manager = engine().create("GameManager").add<GameManagerScript>();
  GameManagerScript::instance = &manager;
  eng::Object& seated = engine().copy(seatedTemplate());
  frames(2);
  EXPECT_EQ(childNames(*walker.child(0)), std::vector<std::string>{"Skin0"});
  EXPECT_EQ(childNames(seated), std::vector<std::string>{"SeatedSkin0"});
  EXPECT_TRUE(eng::log::contains("Selected Skin: 0"));
}

TEST_F(SkinKeeperTest, SkinThreeLeavesOnlyVariantThreeOnEachModelAndTheParkSeatsVariantThree) {
  // Wearing slot 3 takes both keys, the selection and the ownership flag. No character is stored,
  // so the flag that counts is that of character 0.
  eng::store().setInt("Kid0Skin3", 1);
  eng::store().setInt("SelectedKidSkin", 3);
  auto& manager = engine().create("GameManager").add<GameManagerScript>();
  // The manager is published before the seated copy is made, because the seated keeper hands it
  // the kept variant as FakeCharacter.
  GameManagerScript::instance = &manager;
  eng::Object& walker = engine().copy(walkingTemplate());
  eng::Object& seated = engine().copy(seatedTemplate());
  // No frame has run yet, so the skin is read while the copies are being made.
  EXPECT_TRUE(eng::log::contains("Selected Skin: 3"));
  frames(1);
  eng::Object& holder = *walker.child(0);
  ASSERT_EQ(childNames(holder), std::vector<std::string>{"Skin3"});
  EXPECT_TRUE(holder.child(0)->activeSelf());
  EXPECT_EQ(hatSelectionScriptBoy::selectedCharacter_Num, 3);
  // The published character has to be the variant inside the copy, not the one in the template.
  EXPECT_EQ(hatSelectionScriptBoy::SelectedCharacter.get(), holder.child(0));
  EXPECT_EQ(walker.get<eng::HeadLook>()->lookFrom.get(), holder.child(0)->child(0));

  ASSERT_EQ(childNames(seated), std::vector<std::string>{"SeatedSkin3"});
  EXPECT_EQ(manager.FakeCharacter.get(), seated.child(0));
  EXPECT_TRUE(seated.child(0)->activeSelf());
  EXPECT_EQ(SkinSelection::selectedHatNum, 3);
  EXPECT_EQ(SkinSelection::SelectedHat.get(), seated.child(0));
}

TEST_F(SkinKeeperTest, TheWalkingCharacterIsLetGoOneFrameAfterItsCreationAndDoesNotMoveInItsFirstFrame) {
  // Forward input is held from the start, so movement in the first frame would show in the
  // position.
  eng::input().setVirtualAxis("Vertical", 1);
  engine().addScene("Park", [this](eng::Engine& e) { e.copy(walkingTemplate()); });
  engine().loadSceneNow("Park");
  eng::Object& walker = *engine().find("Walker(Clone)");
  auto* controller = walker.get<eng::CharacterController>();
  EXPECT_FALSE(controller->enabled());
  EXPECT_FALSE(walker.get<eng::CharacterInput>()->enabled());
  EXPECT_FALSE(walker.get<eng::HeadLook>()->enabled());
  EXPECT_EQ(walker.get<eng::Animator>(), nullptr);

  frames(1);
  EXPECT_TRUE(controller->enabled());
  EXPECT_TRUE(walker.get<eng::CharacterInput>()->enabled());
  EXPECT_TRUE(walker.get<eng::HeadLook>()->enabled());
  // The parts are enabled by now, yet the walker is still at the origin: they were let go too late
  // to move it in this frame.
  EXPECT_EQ(walker.position(), eng::Vec3::zero());
  auto* animator = walker.get<eng::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(animator->controller, locomotion);
  EXPECT_EQ(animator->avatar, avatar);

  frames(1);
  // The second frame is the first one with movement, and forward means positive z for an unturned
  // walker.
  EXPECT_GT(walker.position().z, 0);
}

TEST_F(SkinKeeperTest, ASkinSlotOutsideTheVariantsIsAnErrorAndTheModelsWearSkinZero) {
  // Four variants give the valid slots 0 to 3.
  eng::store().setInt("SelectedKidSkin", 7);
  auto& manager = engine().create("GameManager").add<GameManagerScript>();
  GameManagerScript::instance = &manager;
  eng::Object& walker = engine().copy(walkingTemplate());
  eng::Object& seated = engine().copy(seatedTemplate());
  frames(2);
  EXPECT_TRUE(eng::log::contains("hatSelectionScriptBoy: the walking model has no skin 7; it wears skin 0"));
  EXPECT_TRUE(eng::log::contains("SkinSelection: the seated model has no skin 7; it wears skin 0"));
  EXPECT_EQ(childNames(*walker.child(0)), std::vector<std::string>{"Skin0"});
  EXPECT_EQ(childNames(seated), std::vector<std::string>{"SeatedSkin0"});
  // A bad slot must not leave the character stuck, so the controller is let go all the same.
  EXPECT_TRUE(walker.get<eng::CharacterController>()->enabled());
}

// What both models wear for a stored character and skin; a slot equal to the number of
// variants is past the end like any other, and a slot the character has not bought is never worn.
struct StoredSkin {
  const char* name;
  int character, slot;
  // True writes the ownership flag for exactly this character and slot.
  bool owned;
  // The variant expected to remain on both models.
  int worn;
  const char* walkingError;  // the walking model's error line, empty for none; the seated one matches
};
// Without this, gtest would show a failing row as raw bytes.
void PrintTo(const StoredSkin& c, std::ostream* os) { *os << c.name; }

// Joins the model builders of SkinKeeperTest to the table of cases below.
class StoredSkins : public SkinKeeperTest, public testing::WithParamInterface<StoredSkin> {};

TEST_P(StoredSkins, AreWornOnlyWhenTheyAreAVariantTheCharacterOwns) {
  const StoredSkin c = GetParam();
  eng::store().setInt("SelectedCharacter", c.character);
  eng::store().setInt("SelectedKidSkin", c.slot);
  if (c.owned) eng::store().setInt("Kid" + std::to_string(c.character) + "Skin" + std::to_string(c.slot), 1);
  auto& manager = engine().create("GameManager").add<GameManagerScript>();
  GameManagerScript::instance = &manager;
  eng::Object& walker = engine().copy(walkingTemplate());
  eng::Object& seated = engine().copy(seatedTemplate());
  frames(2);
  const std::string worn = std::to_string(c.worn);
  EXPECT_EQ(childNames(*walker.child(0)), std::vector<std::string>{"Skin" + worn});
  EXPECT_EQ(childNames(seated), std::vector<std::string>{"SeatedSkin" + worn});
  EXPECT_EQ(manager.FakeCharacter.get(), seated.child(0));
  std::vector<std::string> errors;
  // Keeps the error lines that mention a model, in the order they were logged. The walker is
  // copied first, so its line is expected before the seated model's.
  for (const eng::LogLine& l : eng::log::lines())
    if (l.level == eng::LogLevel::Error && l.text.find("model") != std::string::npos) errors.push_back(l.text);
  std::vector<std::string> expected;
  // With an empty text the expected list stays empty, and then a single error line about a model
  // fails the test.
  if (*c.walkingError) {
    expected.push_back(std::string("hatSelectionScriptBoy: the walking model ") + c.walkingError);
    expected.push_back(std::string("SkinSelection: the seated model ") + c.walkingError);
  }
  EXPECT_EQ(errors, expected);
}

// Slot 4 is refused although its flag is set, so being owned does not help a slot outside 0 to 3.
// Slot 2 of character 4 exists but has no flag, and slot 0 is worn without one. The row names
// become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SkinKeeperTest, StoredSkins,
    testing::Values(StoredSkin{"OwnedLastSlot", 4, 3, true, 3, ""},
                    StoredSkin{"SlotEqualToTheNumberOfVariants", 4, 4, true, 0, "has no skin 4; it wears skin 0"},
                    StoredSkin{"NegativeSlot", 4, -1, false, 0, "has no skin -1; it wears skin 0"},
                    StoredSkin{"NotBought", 4, 2, false, 0, "wears skin 0: character 4 does not own skin 2"},
                    StoredSkin{"BoughtByAnotherCharacterOnly", 6, 1, false, 0,
                               "wears skin 0: character 6 does not own skin 1"},
                    StoredSkin{"SlotZeroNeedsNoFlag", 2, 0, false, 0, ""}),
    [](const testing::TestParamInfo<StoredSkin>& i) { return std::string(i.param.name); });

TEST_F(SkinKeeperTest, EnableAnimatorSwitchesTheRootsAnimatorBackOn) {
  eng::Object& walker = engine().copy(walkingTemplate());
  // The animator does not exist before the first frame, so it cannot be fetched any earlier.
  frames(1);
  auto* animator = walker.get<eng::Animator>();
  animator->setEnabled(false);
  walker.child(0)->get<hatSelectionScriptBoy>()->call("EnableAnimator");
  EXPECT_TRUE(animator->enabled());
}

}  // namespace
