// The park's radar reads as a map: a frame round its picture, the player's arrow drawn as a
// chevron on the radar's layer, and a legend whose swatches wear the colours of the marks.
#include <gtest/gtest.h>

#include <string>

#include "content/builders.h"
#include "content/game_scenes.h"
#include "engine/layers.h"
#include "engine/ui.h"

namespace {

class RadarLook : public content_test::GameScenesTest {
 protected:
  void SetUp() override {
    GameScenesTest::SetUp();
    engine().loadSceneNow("Level1");
    frames(2);
  }
};

TEST_F(RadarLook, AFrameAnArrowAndALegendByKind) {
  const eng::Object* frame = engine().find("MapFrame");
  ASSERT_TRUE(frame && frame->activeInHierarchy());
  EXPECT_EQ(frame->parent(), engine().find("Map"));
  EXPECT_TRUE(frame->get<eng::Image>()->picture);

  const eng::Object* arrow = engine().find("RadarArrow");
  ASSERT_TRUE(arrow);
  int parts = 0;
  for (const eng::Object* part : arrow->children()) parts += part->layer == eng::layerNamed("Radar");
  EXPECT_EQ(parts, 3) << "two wings and a stem";

  for (const char* kind : {"Swing", "Lift", "Animal", "Boat", "Car"}) {
    SCOPED_TRACE(kind);
    const eng::Object* swatch = engine().find(std::string("Legend") + kind);
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch->get<eng::Image>()->color, content::material(std::string("RadarIcon") + kind)->color);
    EXPECT_FALSE(testing_support::labelText(std::string("Legend") + kind + "Text").empty());
  }
}

}  // namespace
