// The selection's stage: a character comes on facing the player, and every character is framed
// head to toe, large, between the row of characters above and the row of skins below.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/builders.h"
#include "content/game_scenes.h"
#include "engine/render.h"

namespace {

class SelectionStage : public content_test::GameScenesTest {
 protected:
  void SetUp() override {
    GameScenesTest::SetUp();
    engine().loadSceneNow("CharcterSelection");
    frames(2);
  }
  // Where a world point shows on the stage camera's picture, from its top (0) to its bottom (1).
  float fromTop(eng::Vec3 p) {
    const eng::Object& camera = *engine().find("StageCamera");
    const eng::Vec3 local = camera.rotation().inverse() * (p - camera.position());
    const float half = std::tan(camera.get<eng::Camera>()->fieldOfView * eng::kDegToRad / 2);
    return 0.5f - local.y / (local.z * half) / 2;
  }
};

TEST_F(SelectionStage, TheFirstCharacterComesOnFacingThePlayer) {
  const eng::Object& model = *engine().find("Kid_Toby");
  const eng::Vec3 facing = model.rotation() * eng::Vec3{0, 0, 1};
  const eng::Vec3 toCamera = engine().find("StageCamera")->position() - model.position();
  EXPECT_GT(facing.x * toCamera.x + facing.z * toCamera.z, 0.95f * std::hypot(toCamera.x, toCamera.z));
}

TEST_F(SelectionStage, EveryCharacterIsFramedHeadToToeBetweenTheRows) {
  for (int i = 0; i < content::kCharacterCount; ++i) {
    const content::CharacterInfo& info = content::roster()[static_cast<size_t>(i)];
    SCOPED_TRACE(info.name);
    ASSERT_TRUE(testing_support::press("CharacterButton" + std::to_string(i)));
    frames(90);
    const float head = fromTop({0, info.height, 0}), feet = fromTop({0, 0, 0});
    EXPECT_GT(head, 175.0f / 720) << "below the row of characters";
    EXPECT_LT(feet, 555.0f / 720) << "above the row of skins";
    EXPECT_GT(feet - head, 0.42f) << "large on the screen";
  }
}

}  // namespace
