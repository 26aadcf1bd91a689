// The radar, the cameras and the movers as the park places them.
#include <gtest/gtest.h>

#include "characters/LightAnimator.h"
#include "characters/RadarScript.h"
#include "content/park_layout.h"
#include "content/scenes.h"
#include "engine/character.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "support/park.h"
#include "support/fields.h"
#include "support/fixtures.h"

namespace {

using ParkMotion = testing_support::RealParkTest;

TEST_F(ParkMotion, TheRadarFollowsTheWalkerAndShowsEachAttractionOnceEitherWay) {
  RadarScript* radar = RadarScript::instance.get();
  ASSERT_NE(radar, nullptr);
  eng::Object* icons = engine().find("RadarIcons");
  ASSERT_NE(icons, nullptr);
  ASSERT_EQ(icons->childCount(), 30u);
  // The radar logs an error when attractions are missing, so no line naming it means that the
  // park's list is complete.
  for (const auto& line : eng::log::lines()) EXPECT_EQ(line.text.find("RadarScript"), std::string::npos) << line.text;
  eng::Object* help = RadarScript::helpTransform.get();
  ASSERT_NE(help, nullptr);
  // The point the radar follows hangs below the selected character and so moves with it.
  EXPECT_EQ(help->parent(), gm->SelectedCharacter.get());
  EXPECT_TRUE(eng::nearlyEqual(radar->object().position(), help->position()));
  int shown = 0;
  for (size_t i = 0; i < 15; ++i) {
    const int inPlace = icons->child(i)->layer, rim = icons->child(15 + i)->layer;
    EXPECT_NE(inPlace, rim) << i;
    // The layers of a pair differ, so a pair adds 1 at most. A total of 15 therefore means that
    // every attraction shows exactly one of its two icons.
    shown += (inPlace == eng::layerNamed("Radar")) + (rim == eng::layerNamed("Radar"));
  }
  EXPECT_EQ(shown, 15);
}

TEST_F(ParkMotion, TheTopspinsFirstRunTurnsOneDegreeAFrameBackwards) {
  // Frames 1 and 2 of the park ran above: the first stepped twice (a pause flipped to a run,
  // then −1 degree), the second once more.
  frames(598);
  const eng::Object* arm = engine().find("Topspin")->find("rotationsarm_achse");
  // Compared as rotations, because -600 degrees is the same pose as 120 and the angles read back
  // would not show the full turns.
  EXPECT_TRUE(eng::nearlyEqual(arm->localRotation, eng::Quat::euler(-600, 0, 0), 1e-3f))
      << testing::PrintToString(arm->localEulerAngles());
}

TEST_F(ParkMotion, TheFairLightsCycleTheirBulbFrames) {
  auto* lights = engine().find("FairLights")->get<LightAnimator>();
  ASSERT_NE(lights, nullptr);
  // Only a change is checked, since the picture showing now depends on how long the park has run.
  // This holds as long as a quarter second moves the lights on by at least one picture but not by
  // a whole cycle.
  const std::string before = testing_support::Fields(*lights).text("mainTexture");
  seconds(0.25f);
  EXPECT_NE(testing_support::Fields(*lights).text("mainTexture"), before);
}

// The park's ground is one surface: on the walks and the plaza, as on the grass, a walker
// stands on the terrain (laid in pieces round the basins), and the walk under its feet is the
// ground plan's.
TEST_F(ParkMotion, OnTheWalksAndTheGrassAWalkerStandsOnTheOneTerrain) {
  eng::Object* walker = gm->SelectedCharacter.get();
  ASSERT_NE(walker, nullptr);
  const auto* controller = walker->get<eng::CharacterController>();
  ASSERT_NE(controller, nullptr);
  struct Case {
    eng::Vec3 at;
    const char* walk;  // null: the grass
  };
  for (const Case& c : {Case{{2, 0.3f, 60}, "MainAvenue"}, Case{{-10, 0.3f, 5}, "Plaza"},
                        Case{{-49, 0.3f, 49}, "WaterParkWalk"}, Case{{20, 0.3f, 60}, nullptr}}) {
    walker->setPosition(c.at);
    seconds(0.5f);
    EXPECT_EQ(controller->footing(), eng::Footing::Ground) << c.at.x << ", " << c.at.z;
    const eng::Object* ground = controller->standingOn().get();
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(ground->parent(), nullptr) << ground->name;
    EXPECT_EQ(ground->parent()->name, "Terrain") << ground->name << " at " << c.at.x << ", " << c.at.z;
    EXPECT_NEAR(walker->position().y, 0, 1e-3f);
    const content::GroundPatch* walk = content::walkAt(walker->position());
    EXPECT_EQ(walk ? std::string(walk->name) : "grass", c.walk ? c.walk : "grass") << c.at.x << ", " << c.at.z;
  }
}

}  // namespace
