// The radar, the cameras and the movers as the park places them.
#include <gtest/gtest.h>

#include "characters/LightAnimator.h"
#include "characters/RadarScript.h"
#include "content/scenes.h"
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

}  // namespace
