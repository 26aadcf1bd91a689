// What the player hears beside the game's own sounds: the menu theme carries on from the main
// menu through the selection screens, the park's ambience plays from the start, with the fair's
// music placed at the fun fair, and the pool's water is about as loud as the rest.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ambience.h"
#include "content/game_scenes.h"
#include "content/park_layout.h"
#include "content/sounds.h"
#include "engine/audio.h"
#include "engine/engine.h"

namespace {

using content_test::GameScenesTest;

class Ambience : public GameScenesTest {
 protected:
  const eng::SoundSource* source(const char* name) {
    const eng::Object* o = engine().find(name);
    return o ? o->get<eng::SoundSource>() : nullptr;
  }
  void until(const char* scene) {
    for (int i = 0; i < 600 && engine().sceneName() != scene; ++i) frames(1);
    ASSERT_EQ(engine().sceneName(), scene);
    frames(1);
  }
};

TEST_F(Ambience, TheMenuThemeCarriesOnThroughTheSelectionScreens) {
  engine().loadSceneNow("MainMenu");
  frames(60);
  ASSERT_TRUE(testing_support::press("PlayButton"));
  double left = 0;
  for (int i = 0; i < 600 && engine().sceneName() == "MainMenu"; ++i) {
    if (const eng::SoundSource* s = source("MAINMEUSOUND")) left = s->time();
    frames(1);
  }
  frames(1);
  const eng::SoundSource* music = source("MenuMusic");
  ASSERT_TRUE(music && music->playing());
  EXPECT_GT(left, 4.0) << "the theme played on under the loading overlay";
  EXPECT_NEAR(music->time(), left, 3.0 / 60) << "taken on where the menu left it, not from its start";
  ASSERT_TRUE(testing_support::press("SelectButton"));
  double selectionLeft = 0;
  for (int i = 0; i < 600 && engine().sceneName() == "CharcterSelection"; ++i) {
    if (const eng::SoundSource* s = source("MenuMusic")) selectionLeft = s->time();
    frames(1);
  }
  frames(1);
  ASSERT_EQ(engine().sceneName(), "ModeSelection");
  ASSERT_TRUE(source("MenuMusic") && source("MenuMusic")->playing());
  const double clip = source("MenuMusic")->clip->length;
  EXPECT_NEAR(std::fmod(selectionLeft + 2.0 / 60, clip), source("MenuMusic")->time(), 3.0 / 60);
}

TEST_F(Ambience, TheParkSoundsFromItsFirstFrameAndTheFairIsHeardFromTheFair) {
  engine().loadSceneNow("Level1");
  frames(2);
  for (const char* bed : {"ParkBirds", "DistantCrowd", "FairMusic"}) {
    const eng::SoundSource* s = source(bed);
    ASSERT_TRUE(s) << bed;
    EXPECT_TRUE(s->playing() && s->loop) << bed;
  }
  const eng::SoundSource& fair = *source("FairMusic");
  EXPECT_TRUE(fair.spatial);
  const eng::Vec3 at = fair.object().position();
  EXPECT_TRUE(at.x > 20 && at.x < 140 && at.z > -140 && at.z < 0) << "in the fun fair's quarter";
  EXPECT_GT(fair.maxDistance, 250) << "heard, faintly, across the whole park";
  EXPECT_FALSE(source("ParkBirds")->spatial);
}

// A bed's loudness where it is heard at its fullest: the clip's RMS in decibels, with its volume.
double loudness(const eng::SoundSource& s) {
  double sum = 0;
  const std::span<const float> samples = s.clip->samples();
  for (float x : samples) sum += static_cast<double>(x) * x;
  return 10 * std::log10(sum / static_cast<double>(samples.size())) + 20 * std::log10(s.volume);
}

TEST_F(Ambience, ThePoolsWaterIsAsLoudAsTheFairsOrgan) {
  engine().loadSceneNow("Level1");
  frames(2);
  const eng::SoundSource* pool = nullptr;
  const eng::SoundSource* organ = nullptr;
  for (const eng::SoundSource* s : engine().findAll<eng::SoundSource>(true)) {
    if (s->object().name == "SplashPool") pool = s;
    if (s->object().name == "SwingCorsel") organ = s;
  }
  ASSERT_TRUE(pool && organ);
  EXPECT_NEAR(loudness(*pool), loudness(*organ), 4.0);
}

TEST(GroundLook, TheWalksLieOverTheGrassAndTheLakeIsWater) {
  const struct {
    float x, z;
    const char* look;
  } cases[] = {
      {60, 0, "Paving"},         // the cross avenue
      {0, 0, "Paving"},          // the plaza
      {55, 55, "Boardwalk"},     // the lake promenade, turned 45 degrees
      {58, 58, "Boardwalk"},     // further along it
      {62, 48, "Grass"},         // beside it
      {-45, -45, "Gravel"},      // the garden walk
      {100, 100, "Water"},       // the lake
      {-110, 20, "Grass"},
  };
  for (const auto& c : cases) EXPECT_STREQ(content::groundLookAt(c.x, c.z), c.look) << c.x << ", " << c.z;
}

}  // namespace
